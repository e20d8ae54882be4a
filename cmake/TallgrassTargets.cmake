# Warnings as errors for our own targets only; third-party headers come in as SYSTEM.
function(tallgrass_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(EMSCRIPTEN)
    # The browser build's snippets of the page's script name their arguments $0, $1; its
    # coroutines are libc++ 13's experimental ones under the standard's names.
    target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension
      -Wno-deprecated-experimental-coroutine)
  endif()
  if(TALLGRASS_FUZZ)
    # The fuzz build is clang's, whose extra warnings the gcc build does not hold the code to.
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
endfunction()

# A static library with an ALIAS. Its headers install under include/ with the same relative
# paths as in the tree, whose root is also the include root of the build; a header whose opening
# comment says "// Internal to" belongs to the library's own sources and is not installed.
function(tallgrass_library target alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(${alias} ALIAS ${target})
  set(public "")
  set(internal "")
  foreach(header ${ARG_HEADERS})
    file(STRINGS ${header} opening LIMIT_COUNT 3)
    if(opening MATCHES "(^|;)// Internal to ")
      list(APPEND internal ${header})
    else()
      list(APPEND public ${header})
    endif()
  endforeach()
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${public})
  if(internal)
    target_sources(${target} PRIVATE ${internal})
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:include>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  tallgrass_warnings(${target})
endfunction()

# Files of the window-free targets (Tallgrass::engine_core, Orlemby::core) may include only
# headers of those targets and no window, GL, physics or navigation library. Checked when
# configuring, since a header that no core source includes is never compiled by the core-only
# build and could otherwise pull in the full engine unnoticed.
function(tallgrass_add_core_files)
  set_property(GLOBAL APPEND PROPERTY TALLGRASS_CORE_FILES ${ARGN})
endfunction()

function(tallgrass_check_core_includes)
  get_property(files GLOBAL PROPERTY TALLGRASS_CORE_FILES)
  set(allowed toolkit/OrlembyVersion.h)
  foreach(file ${files})
    if(file MATCHES "\\.h$")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
      list(APPEND allowed ${rel})
    endif()
  endforeach()
  set(faults "")
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" included "${line}")
      if((included MATCHES "^(engine|toolkit|game|app)/" AND NOT included IN_LIST allowed) OR
         included MATCHES "^(SDL|epoxy/|GL/|btBullet|Bullet|LinearMath/|box2d/|Recast|Detour|imgui|backends/|stb_|tiny_obj_loader)")
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
        list(APPEND faults "  ${rel} includes ${included}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "Window-free files include the full engine or its libraries:\n${faults}\n"
      "Move the file to the list of Tallgrass::engine / Orlemby::toolkit in its sources.cmake, or the\n"
      "include out of it.")
  endif()
endfunction()
