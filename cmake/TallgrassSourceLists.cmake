# Every source and header under engine/, toolkit/, game/ and app/ is named in one source list of
# its folder's sources.cmake: the list of the library (or program) it belongs to, so that a file's
# library is what its list says, never where the file happens to sit. The configure stops on a
# file that no list names, on one that two lists name, and on a name whose file is not there.
#
# As a script it checks the tree at SOURCE_DIR:
#   cmake -DSOURCE_DIR=<checkout> -P cmake/TallgrassSourceLists.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

set(TALLGRASS_SOURCE_LAYERS engine toolkit game app)

# tallgrass_source_list(<name> <file>...), in a sources.cmake: the files, relative to that
# sources.cmake's folder, become <name>_sources (the .cpp files) and <name>_headers (the rest),
# as absolute paths in the order given.
function(tallgrass_source_list name)
  set(sources "")
  set(headers "")
  foreach(file ${ARGN})
    if(file MATCHES "\\.cpp$")
      list(APPEND sources ${CMAKE_CURRENT_LIST_DIR}/${file})
    else()
      list(APPEND headers ${CMAKE_CURRENT_LIST_DIR}/${file})
    endif()
  endforeach()
  set(${name}_sources ${sources} PARENT_SCOPE)
  set(${name}_headers ${headers} PARENT_SCOPE)
  set(tallgrass_source_lists ${tallgrass_source_lists} ${name} PARENT_SCOPE)
endfunction()

# Reads every layer's sources.cmake, whichever parts this build compiles, and holds the lists to
# the .cpp and .h files on disk.
function(tallgrass_check_source_lists root)
  set(faults "")
  set(named "")
  set(owners "")
  foreach(layer ${TALLGRASS_SOURCE_LAYERS})
    set(list_file ${layer}/sources.cmake)
    if(NOT EXISTS ${root}/${list_file})
      list(APPEND faults "  ${list_file} is missing")
      continue()
    endif()
    set(tallgrass_source_lists "")
    include(${root}/${list_file})
    foreach(name ${tallgrass_source_lists})
      foreach(path ${${name}_sources} ${${name}_headers})
        file(RELATIVE_PATH rel ${root} ${path})
        list(FIND named ${rel} index)
        if(index GREATER -1)
          list(GET owners ${index} owner)
          list(APPEND faults "  ${rel} is named twice: in ${owner} and in ${name} of ${list_file}")
        else()
          list(APPEND named ${rel})
          list(APPEND owners "${name} of ${list_file}")
        endif()
        if(NOT EXISTS ${path})
          list(APPEND faults "  ${list_file} names ${rel} (in ${name}), which is not there")
        endif()
      endforeach()
    endforeach()
  endforeach()

  # A file added later reruns the configure (in a build tree), which then names it.
  set(depends "")
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(depends CONFIGURE_DEPENDS)
  endif()
  foreach(layer ${TALLGRASS_SOURCE_LAYERS})
    file(GLOB_RECURSE files ${depends} ${root}/${layer}/*.cpp ${root}/${layer}/*.h)
    foreach(file ${files})
      file(RELATIVE_PATH rel ${root} ${file})
      if(NOT rel IN_LIST named)
        list(APPEND faults "  ${rel} is in no source list: name it in ${layer}/sources.cmake, in the list of the target it belongs to")
      endif()
    endforeach()
  endforeach()

  if(faults)
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "The source lists and the files disagree (each .cpp and .h is named once, in the "
      "list of its library in its folder's sources.cmake):\n${faults}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tallgrass_check_source_lists(${SOURCE_DIR})
  message(STATUS "every source and header is named in one source list")
endif()
