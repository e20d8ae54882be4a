# cmake --install: headers under include/orlemby/ (the same relative paths as in the tree), the
# libraries, the package files for find_package(Orlemby CONFIG), the game and its assets.
include(CMakePackageConfigHelpers)

set(ORLEMBY_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orlemby)
# A folder of their own: the tree's top folders (engine/, toolkit/) are too common a name for
# the include root. Consumers still write "toolkit/...": the targets carry this folder.
set(ORLEMBY_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/orlemby)

# The targets carry their full names (Tallgrass::engine_core, Orlemby::core) as export names,
# so one export set holds both namespaces. The core set needs only the window-free libraries;
# the toolkit set is loaded on top of it when its libraries are there.
install(TARGETS tallgrass_engine_core EXPORT OrlembyCoreTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  FILE_SET HEADERS DESTINATION ${ORLEMBY_INCLUDE_DIR} COMPONENT dev)
install(TARGETS orlemby_core EXPORT OrlembyCoreTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  FILE_SET HEADERS DESTINATION ${ORLEMBY_INCLUDE_DIR} COMPONENT dev
  FILE_SET generated DESTINATION ${ORLEMBY_INCLUDE_DIR} COMPONENT dev)
install(EXPORT OrlembyCoreTargets DESTINATION ${ORLEMBY_CMAKE_DIR} COMPONENT dev)

if(NOT ORLEMBY_CORE_ONLY)
  install(TARGETS tallgrass_engine orlemby_toolkit EXPORT OrlembyToolkitTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    FILE_SET HEADERS DESTINATION ${ORLEMBY_INCLUDE_DIR} COMPONENT dev)
  install(EXPORT OrlembyToolkitTargets DESTINATION ${ORLEMBY_CMAKE_DIR} COMPONENT dev)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/TallgrassRecast.cmake DESTINATION ${ORLEMBY_CMAKE_DIR} COMPONENT dev)
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrlembyConfig.cmake.in
  ${PROJECT_BINARY_DIR}/OrlembyConfig.cmake INSTALL_DESTINATION ${ORLEMBY_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrlembyConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrlembyConfig.cmake ${PROJECT_BINARY_DIR}/OrlembyConfigVersion.cmake
  DESTINATION ${ORLEMBY_CMAKE_DIR} COMPONENT dev)

if(TALLGRASS_APP)
  install(DIRECTORY ${TALLGRASS_ASSETS_DIR}/ DESTINATION ${TALLGRASS_ASSETS_INSTALL_DIR} COMPONENT game
    PATTERN .keep EXCLUDE)
  # Without the copy the game reads the system's font (see AssetFolder::FontFile).
  option(TALLGRASS_INSTALL_FONT "Copy the UI font into the installed assets" ON)
  if(TALLGRASS_INSTALL_FONT)
    install(FILES ${TALLGRASS_FONT} DESTINATION ${TALLGRASS_ASSETS_INSTALL_DIR}/fonts COMPONENT game)
  endif()
endif()
