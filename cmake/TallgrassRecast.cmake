# Recast/Detour ship no config: wrap them in imported targets (also used by the package config,
# which checks that the targets exist rather than failing here).
if(NOT TARGET Recast::Recast)
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
  find_library(Recast_LIBRARY Recast)
  find_library(Detour_LIBRARY Detour)
  find_library(DetourCrowd_LIBRARY DetourCrowd)
  if(RECAST_INCLUDE_DIR AND Recast_LIBRARY AND Detour_LIBRARY AND DetourCrowd_LIBRARY)
    foreach(lib Recast Detour DetourCrowd)
      add_library(Recast::${lib} UNKNOWN IMPORTED)
      set_target_properties(Recast::${lib} PROPERTIES
        IMPORTED_LOCATION ${${lib}_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
    endforeach()
  endif()
endif()
