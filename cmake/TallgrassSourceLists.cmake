# Every source and header under engine/, toolkit/, game/ and app/ is named in one source list of
# its folder's sources.cmake: the list of the library (or program) it belongs to, so that a file's
# library is what its list says, never where the file happens to sit.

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
