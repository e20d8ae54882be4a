# cmake -P script run by ctest: builds examples/consumer one way and checks what it prints.
#   MODE         subdirectory (add_subdirectory of SOURCE_DIR, core only) or package
#                (cmake --install of BUILD_DIR into a new temporary prefix outside every tree;
#                the installed game plays a few headless frames from there, then the
#                consumer is built with find_package)
#   SOURCE_DIR   the checkout; BUILD_DIR its build tree; WORK_DIR the consumer's build tree
#   GENERATOR, BUILD_TYPE, CXX_COMPILER, LAUNCHER, CXX_FLAGS, VERSION, JOBS: passed on
cmake_minimum_required(VERSION 3.25)

set(PREFIX "")
function(fail text)
  if(PREFIX)
    file(REMOVE_RECURSE ${PREFIX})
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    fail("failed (${result}): ${ARGN}\n${out}")
  endif()
endfunction()

set(args -S ${SOURCE_DIR}/examples/consumer -B ${WORK_DIR} -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_CXX_FLAGS=${CXX_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS})
if(LAUNCHER)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()

if(MODE STREQUAL "subdirectory")
  # None of the window, GL, physics or navigation packages may be looked for. The core is
  # compiled without optimisation or debug flags: a third less time, the same output.
  list(APPEND args -DCMAKE_BUILD_TYPE=)
  # A fresh cache each time, so that the check below sees this configure's searches only;
  # the objects of the last run are kept.
  file(REMOVE ${WORK_DIR}/CMakeCache.txt)
  list(APPEND args -DORLEMBY_SOURCE_DIR=${SOURCE_DIR} -Wno-dev --no-warn-unused-cli)
  foreach(package SDL2 PkgConfig box2d tinyobjloader CLI11 GTest benchmark Boost)
    list(APPEND args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON)
  endforeach()
elseif(MODE STREQUAL "package")
  # Outside the source and build trees, so that the game can't fall back on the tree's assets.
  execute_process(COMMAND mktemp -d RESULT_VARIABLE result OUTPUT_VARIABLE PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "mktemp -d failed")
  endif()
  file(REMOVE_RECURSE ${WORK_DIR})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --config ${BUILD_TYPE})
  # Headers internal to a library's sources (they need its private packages) are not installed.
  file(GLOB_RECURSE installed_headers ${PREFIX}/include/*.h)
  foreach(header ${installed_headers})
    file(STRINGS ${header} opening LIMIT_COUNT 3)
    if(opening MATCHES "(^|;)// Internal to ")
      fail("an internal header was installed: ${header}")
    endif()
  endforeach()
  if(EXISTS ${PREFIX}/bin/tallgrass)
    run(${CMAKE_COMMAND} -E env --unset=TALLGRASS_ASSETS SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=0
      ${PREFIX}/bin/tallgrass --headless --frames 30 --seed 1 --data-dir ${PREFIX}/data)
  endif()
  list(APPEND args -DCMAKE_PREFIX_PATH=${PREFIX} -DORLEMBY_SOURCE_DIR=)
else()
  message(FATAL_ERROR "MODE must be subdirectory or package")
endif()

run(${CMAKE_COMMAND} ${args})
if(MODE STREQUAL "subdirectory")
  # Searches that are no find_package (Recast's headers and libraries, the font) must not run.
  file(STRINGS ${WORK_DIR}/CMakeCache.txt searched REGEX "^(RECAST_INCLUDE_DIR|Recast_LIBRARY|Detour_LIBRARY|TALLGRASS_FONT|SDL2_DIR|EPOXY_|BULLET_|IMGUI_|STB_)")
  if(searched)
    fail("the core-only configure looked for libraries it does not need:\n${searched}")
  endif()
endif()
run(${CMAKE_COMMAND} --build ${WORK_DIR} -j ${JOBS})
execute_process(COMMAND ${WORK_DIR}/consumer RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE errors)
file(READ ${SOURCE_DIR}/examples/consumer/expected.txt expected)
string(REPLACE "@VERSION@" "${VERSION}" expected "${expected}")
if(NOT result EQUAL 0 OR NOT printed STREQUAL expected)
  fail("consumer (${MODE}) exited ${result} and printed\n${printed}${errors}\nexpected\n${expected}")
endif()
if(MODE STREQUAL "package")
  file(REMOVE_RECURSE ${PREFIX})
endif()
message(STATUS "consumer (${MODE}) printed what was expected")
