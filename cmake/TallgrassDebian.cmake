# `make deb`: CPack's DEB generator makes two packages from the install rules, one per
# component: tallgrass (the game, "game") and liborlemby-dev (the toolkit's headers, libraries
# and package files, "dev"). The build tree is configured by the package preset: prefix /usr,
# the game in /usr/games, Debian's build flags.

# Each package carries the copyright file and the changelog Debian asks for.
execute_process(COMMAND date -u -R -d "${TALLGRASS_RELEASE_DATE} 12:00 UTC" OUTPUT_VARIABLE TALLGRASS_RELEASE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${generated}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${generated}/changelog
  DEPENDS ${generated}/changelog)
add_custom_target(tallgrass_package_docs ALL DEPENDS ${generated}/changelog.gz)
foreach(pair game:tallgrass dev:liborlemby-dev)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${generated}/copyright ${generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallgrass)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TALLGRASS_MAINTAINER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE tallgrass)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALLGRASS_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/TallgrassDebianStrip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME tallgrass)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The UI font comes from the system (the package preset leaves the copy out); the shared
# libraries' packages are added by dpkg-shlibdeps.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_COMPONENT_GAME_DESCRIPTION "hide-and-seek game in tall grass, steered with one finger
Before each match you pick a role. As the seeker you drag to steer and must
catch every hider before the clock runs out, but hiders standing in the grass
can't be caught. As a hider you steer one hider, stay out of the seeker's
sight, and free caught hiders by touching them. Every win raises your level;
every new match brings the next map.
.
It plays with the mouse or a touch screen, and without a window (--headless)
a built-in player can play matches from scripts.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME liborlemby-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# What OrlembyConfig.cmake finds with find_dependency; the toolkit component's libraries are
# looked for only when it is asked for.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libglm-dev, libfmt-dev, libspdlog-dev, nlohmann-json3-dev, libcereal-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "libsdl2-dev, libbox2d-dev, libtinyobjloader-dev, pkgconf | pkg-config, libepoxy-dev, libbullet-dev, libimgui-dev, libstb-dev, librecast-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION "Orlemby gameplay toolkit for C++20 (development files)
Orlemby is the gameplay toolkit the game Tallgrass is built on: touch input,
a character controller, camera follow, easing curves, tweens, timed callbacks,
state machines, level assembly, object pools, camera shake, polylines, UI
windows and debug labels.
.
This package holds the static libraries, the headers and the CMake package
files: find_package(Orlemby CONFIG) gives Orlemby::core, and Orlemby::toolkit
with the COMPONENTS toolkit.")

include(CPack)
