# cmake --install: headers under include/ (the same relative paths as in the tree), the
# libraries, the package files for find_package(Orlemby CONFIG), the game and its assets.
include(CMakePackageConfigHelpers)

set(ORLEMBY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orlemby)

# The targets carry their full names (Tallgrass::engine_core, Orlemby::core) as export names,
# so one export set holds both namespaces. The core set needs only the window-free libraries;
# the toolkit set is loaded on top of it when its libraries are there.
install(TARGETS tallgrass_engine_core EXPORT OrlembyCoreTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS orlemby_core EXPORT OrlembyCoreTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILE_SET generated DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT OrlembyCoreTargets DESTINATION ${ORLEMBY_CMAKE_DIR})

if(NOT ORLEMBY_CORE_ONLY)
  install(TARGETS tallgrass_engine orlemby_toolkit EXPORT OrlembyToolkitTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT OrlembyToolkitTargets DESTINATION ${ORLEMBY_CMAKE_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/TallgrassRecast.cmake DESTINATION ${ORLEMBY_CMAKE_DIR})
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrlembyConfig.cmake.in
  ${PROJECT_BINARY_DIR}/OrlembyConfig.cmake INSTALL_DESTINATION ${ORLEMBY_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrlembyConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrlembyConfig.cmake ${PROJECT_BINARY_DIR}/OrlembyConfigVersion.cmake
  DESTINATION ${ORLEMBY_CMAKE_DIR})

if(TALLGRASS_APP)
  install(DIRECTORY ${TALLGRASS_ASSETS_DIR}/ DESTINATION ${TALLGRASS_ASSETS_INSTALL_DIR} PATTERN .keep EXCLUDE)
  install(FILES ${TALLGRASS_FONT} DESTINATION ${TALLGRASS_ASSETS_INSTALL_DIR}/fonts)
endif()
