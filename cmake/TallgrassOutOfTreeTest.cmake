# cmake -P script run by ctest: configures this checkout in a build folder outside the source tree
# (cmake -S SOURCE_DIR -B <a new temporary folder>), builds the asset probe there, and checks that
# it finds the source tree's assets from its build tree, and that a copy of it at the same depth
# in another folder does not.
#   SOURCE_DIR; GENERATOR, BUILD_TYPE, CXX_COMPILER, LAUNCHER, JOBS: passed on
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND mktemp -d RESULT_VARIABLE result OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mktemp -d failed")
endif()
function(fail text)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "${text}")
endfunction()
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    fail("failed (${result}): ${ARGN}\n${out}")
  endif()
endfunction()

set(args -S ${SOURCE_DIR} -B ${work}/build -G ${GENERATOR} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DTALLGRASS_BENCH=OFF)
if(LAUNCHER)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} ${args})
run(${CMAKE_COMMAND} --build ${work}/build --target tallgrass_asset_probe -j ${JOBS})

function(probe executable out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TALLGRASS_ASSETS ${executable}
    RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    fail("${executable} exited ${result}: ${errors}")
  endif()
  set(${out} ${printed} PARENT_SCOPE)
endfunction()

probe(${work}/build/tests/tallgrass_asset_probe found)
file(REAL_PATH ${SOURCE_DIR}/assets expected)
if(NOT EXISTS ${found}/shaders)
  fail("the out-of-tree build's probe found ${found}, expected ${expected}")
endif()
file(REAL_PATH ${found} found_real)
if(NOT found_real STREQUAL expected)
  fail("the out-of-tree build's probe found ${found}, expected ${expected}")
endif()

# The same depth below another folder, with no build tree above it.
file(MAKE_DIRECTORY ${work}/stray/tests)
file(COPY ${work}/build/tests/tallgrass_asset_probe DESTINATION ${work}/stray/tests)
probe(${work}/stray/tests/tallgrass_asset_probe stray)
if(EXISTS ${stray}/shaders)
  fail("a copy of the probe outside the build tree found the assets at ${stray}")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "the out-of-tree build found ${found}; a stray copy found nothing")
