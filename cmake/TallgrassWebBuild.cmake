# The browser build's own rules (Emscripten, WebGL 2): what every target compiles with, and how
# the game links into a page's script, its wasm and its preloaded data.

set(TALLGRASS_WEB_DIR ${PROJECT_SOURCE_DIR}/engine/platform/web)
# libc++ 13 lacks a few C++20 pieces: a header included first fills them in, and a folder of
# stand-in headers (<coroutine>) comes before the library's own.
add_compile_options(-fexceptions "SHELL:-include ${TALLGRASS_WEB_DIR}/compat/WebCompat.h"
  -isystem ${TALLGRASS_WEB_DIR}/compat)
add_link_options(-fexceptions)

# The font the labels are drawn with, preloaded beside the assets (the page has no system fonts).
if(NOT TALLGRASS_FONT)
  set(TALLGRASS_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
endif()
if(NOT EXISTS ${TALLGRASS_FONT})
  message(FATAL_ERROR "${TALLGRASS_FONT} is missing (fonts-dejavu-core)")
endif()

# The game's executable as tallgrass.js + tallgrass.wasm + tallgrass.data.
function(tallgrass_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(assets ${PROJECT_SOURCE_DIR}/assets)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # main's status reaches the page (Module.onExit), the usage of a bad flag among others.
    -sEXIT_RUNTIME=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"FS\",\"UTF8ToString\"]"
    "SHELL:--pre-js ${TALLGRASS_WEB_DIR}/pre.js"
    "SHELL:--preload-file ${assets}/maps@/assets/maps"
    "SHELL:--preload-file ${assets}/meshes@/assets/meshes"
    "SHELL:--preload-file ${assets}/shaders@/assets/shaders"
    "SHELL:--preload-file ${TALLGRASS_FONT}@/assets/fonts/DejaVuSans.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TALLGRASS_WEB_DIR}/pre.js)
endfunction()
