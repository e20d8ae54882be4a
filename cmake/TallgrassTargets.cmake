# Warnings as errors for our own targets only; third-party headers come in as SYSTEM.
function(tallgrass_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# A library folder: every .cpp under it, globbed so that adding a file needs no CMake edit.
function(tallgrass_library target alias dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${target} STATIC ${sources})
  add_library(${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
    $<INSTALL_INTERFACE:include>)
  tallgrass_warnings(${target})
endfunction()
