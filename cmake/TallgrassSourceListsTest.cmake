# cmake -P script run by ctest: the source-list check on a small tree of its own, in WORK_DIR.
# A tree whose lists name each file once passes; a file that no list names, one that two lists
# name, and a name whose file is gone each fail with a message naming the file.
#   SOURCE_DIR   the checkout (for cmake/TallgrassSourceLists.cmake); WORK_DIR a scratch folder
cmake_minimum_required(VERSION 3.25)

set(tree ${WORK_DIR}/tree)
set(faults "")

# The tree: every layer's sources.cmake, engine's with two lists.
function(write_tree engine_lists)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/engine/sources.cmake "${engine_lists}")
  foreach(file engine/core/Clock.cpp engine/core/Clock.h engine/render/Mesh.cpp
      toolkit/Tween.h game/Hider.cpp app/main.cpp)
    file(WRITE ${tree}/${file} "")
  endforeach()
  file(WRITE ${tree}/toolkit/sources.cmake "tallgrass_source_list(kit Tween.h)\n")
  file(WRITE ${tree}/game/sources.cmake "tallgrass_source_list(game Hider.cpp)\n")
  file(WRITE ${tree}/app/sources.cmake "tallgrass_source_list(programs main.cpp)\n")
endfunction()

# case <name> <engine lists> <extra file or ""> <expected output regex or "" to pass>
function(case name engine_lists extra expected)
  write_tree("${engine_lists}")
  if(extra)
    file(WRITE ${tree}/${extra} "")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}
    -P ${SOURCE_DIR}/cmake/TallgrassSourceLists.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(faults "${faults}${name}: should pass, failed:\n${out}\n" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(faults "${faults}${name}: should fail, passed\n" PARENT_SCOPE)
  elseif(NOT out MATCHES "${expected}")
    set(faults "${faults}${name}: the message does not match '${expected}':\n${out}\n" PARENT_SCOPE)
  endif()
endfunction()

set(good "tallgrass_source_list(core core/Clock.cpp core/Clock.h)
tallgrass_source_list(full render/Mesh.cpp)\n")
case(every_file_once "${good}" "" "")
case(unlisted_file "${good}" engine/render/Mesh.h
  "engine/render/Mesh\\.h is in no source list: name it in engine/sources\\.cmake")
case(named_twice "tallgrass_source_list(core core/Clock.cpp core/Clock.h)
tallgrass_source_list(full render/Mesh.cpp core/Clock.h)\n" ""
  "engine/core/Clock\\.h is named twice: in core of engine/sources\\.cmake and in full of engine/sources\\.cmake")
case(name_without_file "tallgrass_source_list(core core/Clock.cpp core/Clock.h core/Gone.cpp)
tallgrass_source_list(full render/Mesh.cpp)\n" ""
  "engine/sources\\.cmake names engine/core/Gone\\.cpp \\(in core\\), which is not there")

file(REMOVE_RECURSE ${tree})
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "the source-list check passes a listed tree and names each stray file")
