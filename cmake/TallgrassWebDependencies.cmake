# The browser build's libraries (in place of TallgrassCoreDependencies and
# TallgrassDependencies when EMSCRIPTEN is set), under the same target names. The compiled ones
# come from the prefix scripts/web-deps builds (TALLGRASS_WEB_PREFIX); the header-only ones from
# the system's packages, each through a folder of its own that links to just that package's
# headers: /usr/include itself would put glibc's headers before emscripten's. No epoxy,
# pkg-config or desktop GL here: GL is emscripten's (<GLES3/gl3.h>, WebGL 2), and there are no
# threads.

function(tallgrass_web_headers target)
  cmake_parse_arguments(ARG "" "" "PATHS;DEFINITIONS;LINK" ${ARGN})
  string(REGEX REPLACE "::.*" "" folder ${target})
  set(root ${PROJECT_BINARY_DIR}/web-include/${folder})
  foreach(path ${ARG_PATHS})
    if(NOT EXISTS /usr/include/${path})
      message(FATAL_ERROR "/usr/include/${path} is missing for ${target}: run scripts/web-deps")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK /usr/include/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${root}
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINITIONS}"
    INTERFACE_LINK_LIBRARIES "${ARG_LINK}")
endfunction()

# emcc's JS optimiser, run when linking, needs Debian's node modules, which a Node from
# elsewhere does not search: every link gets them, however the build is started.
foreach(lang C CXX)
  if(NOT CMAKE_${lang}_LINKER_LAUNCHER)
    set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  endif()
endforeach()

# What the window-free core needs.
tallgrass_web_headers(glm::glm PATHS glm)
tallgrass_web_headers(fmt::fmt PATHS fmt DEFINITIONS FMT_HEADER_ONLY=1)
# Debian's spdlog is built on the system's fmt (its bundled copy is gone).
tallgrass_web_headers(spdlog::spdlog PATHS spdlog DEFINITIONS SPDLOG_FMT_EXTERNAL LINK fmt::fmt)
tallgrass_web_headers(nlohmann_json::nlohmann_json PATHS nlohmann)
tallgrass_web_headers(cereal::cereal PATHS cereal)
# The browser build runs on one thread: no -pthread (which would need shared memory and
# cross-origin isolation), so starting a std::thread throws there.
add_library(Threads::Threads INTERFACE IMPORTED)
set(Threads_FOUND TRUE)
set(CMAKE_THREAD_LIBS_INIT "")

if(ORLEMBY_CORE_ONLY)
  return()
endif()

tallgrass_web_headers(CLI11::CLI11 PATHS CLI)

set(TALLGRASS_WEB_PREFIX "" CACHE PATH "The libraries built by scripts/web-deps (the path it prints)")
set(tallgrass_web_prefix ${TALLGRASS_WEB_PREFIX})
if(NOT tallgrass_web_prefix)
  # The last prefix scripts/web-deps built or found.
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(tallgrass_web_prefix $ENV{XDG_CACHE_HOME}/tallgrass-web/current)
  else()
    set(tallgrass_web_prefix $ENV{HOME}/.cache/tallgrass-web/current)
  endif()
endif()
if(NOT EXISTS ${tallgrass_web_prefix}/.complete)
  message(FATAL_ERROR "No libraries for the browser build at ${tallgrass_web_prefix}: run scripts/web-deps and "
    "pass the path it prints as -DTALLGRASS_WEB_PREFIX=<path>")
endif()
message(STATUS "Browser build libraries: ${tallgrass_web_prefix}")

# A static library of the prefix with its include folder (under prefix/include) and any
# further libraries, definitions and link options its users need.
function(tallgrass_web_library target file include)
  cmake_parse_arguments(ARG "" "" "DEFINITIONS;LINK;LINK_OPTIONS" ${ARGN})
  if(NOT EXISTS ${tallgrass_web_prefix}/lib/${file})
    message(FATAL_ERROR "${tallgrass_web_prefix}/lib/${file} is missing: run scripts/web-deps")
  endif()
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${tallgrass_web_prefix}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${tallgrass_web_prefix}/include/${include}
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINITIONS}"
    INTERFACE_LINK_LIBRARIES "${ARG_LINK}"
    INTERFACE_LINK_OPTIONS "${ARG_LINK_OPTIONS}")
endfunction()

# SDL's emscripten audio resumes the browser's audio context on the first user gesture through
# these library functions, which the link leaves out unless asked. They are named in a file, as
# CMake escapes a '$' in a link option once too often.
set(tallgrass_web_sdl_funcs ${PROJECT_BINARY_DIR}/web-link/sdl2-library-funcs.json)
file(WRITE ${tallgrass_web_sdl_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
tallgrass_web_library(SDL2::SDL2 libSDL2.a SDL2
  LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${tallgrass_web_sdl_funcs}")
tallgrass_web_library(box2d::box2d libbox2d.a "")
tallgrass_web_library(tinyobjloader::tinyobjloader libtinyobjloader.a "")
# The natively pkg-config'd ones keep their names.
tallgrass_web_library(tallgrass_web_LinearMath libLinearMath.a bullet)
tallgrass_web_library(tallgrass_web_BulletCollision libBulletCollision.a bullet LINK tallgrass_web_LinearMath)
tallgrass_web_library(PkgConfig::BULLET libBulletDynamics.a bullet LINK tallgrass_web_BulletCollision)
# Its GL backend is built for OpenGL ES 3, whose functions come with WebGL 2.
tallgrass_web_library(PkgConfig::IMGUI libimgui.a imgui LINK SDL2::SDL2
  DEFINITIONS IMGUI_IMPL_OPENGL_ES3 LINK_OPTIONS -sMAX_WEBGL_VERSION=2)
tallgrass_web_library(PkgConfig::STB libstb.a stb)
tallgrass_web_library(Recast::Recast libRecast.a recastnavigation)
tallgrass_web_library(Recast::Detour libDetour.a recastnavigation)
tallgrass_web_library(Recast::DetourCrowd libDetourCrowd.a recastnavigation LINK Recast::Detour)

find_file(TALLGRASS_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_CMAKE_FIND_ROOT_PATH)
