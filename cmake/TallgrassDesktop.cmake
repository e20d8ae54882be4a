# The game's place on a desktop, installed with it: the desktop entry, the icon at the hicolor
# sizes (drawn by tallgrass_icons), the AppStream metainfo and the manual page (written from the
# executable's usage by TallgrassManPage.cmake). All of it belongs to the component "game".

# Where the project lives and who answers for it; the AppStream id is the reverse of the
# homepage's domain. Placeholders until the project has a domain of its own.
set(TALLGRASS_HOMEPAGE "https://tallgrass.example/" CACHE STRING "The project's homepage")
set(TALLGRASS_APP_ID "example.tallgrass.Tallgrass" CACHE STRING "AppStream id, also the desktop entry's name")
set(TALLGRASS_MAINTAINER "Tallgrass maintainers <maintainers@tallgrass.example>" CACHE STRING "Name <address>")
set(TALLGRASS_SCREENSHOT_URL "${TALLGRASS_HOMEPAGE}docs/seeker-role.png")
# No licence is granted by the repository yet.
set(TALLGRASS_LICENSE_SPDX "LicenseRef-proprietary")
# The day this version was released: the metainfo's release, the changelog's entry, the page.
set(TALLGRASS_RELEASE_DATE 2027-01-04)

set(TALLGRASS_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
find_program(GZIP_EXECUTABLE gzip REQUIRED)

set(icon_files "")
foreach(size ${TALLGRASS_ICON_SIZES})
  list(APPEND icon_files ${generated}/icons/tallgrass-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tallgrass_icons ${generated}/icons ${TALLGRASS_ICON_SIZES}
  DEPENDS tallgrass_icons
  COMMENT "Drawing the icon at ${TALLGRASS_ICON_SIZES} pixels")

add_custom_command(OUTPUT ${generated}/tallgrass.6.gz
  COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:tallgrass> -DTEMPLATE=${packaging}/tallgrass.6.in
    -DOUTPUT=${generated}/tallgrass.6 -DVERSION=${PROJECT_VERSION} -DDATE=${TALLGRASS_RELEASE_DATE}
    -P ${PROJECT_SOURCE_DIR}/cmake/TallgrassManPage.cmake
  COMMAND ${GZIP_EXECUTABLE} -9nf ${generated}/tallgrass.6
  DEPENDS tallgrass ${packaging}/tallgrass.6.in ${PROJECT_SOURCE_DIR}/cmake/TallgrassManPage.cmake
  COMMENT "Writing the manual page from the usage")

add_custom_target(tallgrass_desktop_files ALL DEPENDS ${icon_files} ${generated}/tallgrass.6.gz)

configure_file(${packaging}/tallgrass.metainfo.xml.in ${generated}/${TALLGRASS_APP_ID}.metainfo.xml @ONLY)

foreach(size ${TALLGRASS_ICON_SIZES})
  install(FILES ${generated}/icons/tallgrass-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tallgrass.png COMPONENT game)
endforeach()
install(FILES ${packaging}/tallgrass.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${TALLGRASS_APP_ID}.desktop COMPONENT game)
install(FILES ${generated}/${TALLGRASS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${generated}/tallgrass.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
