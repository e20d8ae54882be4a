# Recast/Detour ship no config: wrap them in imported targets (also used by the package config).
if(NOT TARGET Recast::Recast)
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  foreach(lib Recast Detour DetourCrowd)
    find_library(${lib}_LIBRARY ${lib} REQUIRED)
    add_library(Recast::${lib} UNKNOWN IMPORTED)
    set_target_properties(Recast::${lib} PROPERTIES
      IMPORTED_LOCATION ${${lib}_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
  endforeach()
endif()
