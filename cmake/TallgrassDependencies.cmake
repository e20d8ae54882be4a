# What the full engine, the game and the app need on top of the core: window, GL, physics,
# navigation, immediate GUI, images and meshes, and the command line.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(tinyobjloader CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Bullet's own CMake config is broken on Debian; its pkg-config file is fine.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

include(TallgrassRecast)
if(NOT TARGET Recast::Recast)
  message(FATAL_ERROR "Recast/Detour not found (Recast.h, libRecast, libDetour, libDetourCrowd)")
endif()

find_file(TALLGRASS_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
