#pragma once
// Where the game's read-only files (shaders, meshes, maps, fonts) are found at run time, so that
// an installed game runs wherever it was installed and a development build runs from the tree.
// No absolute path is compiled in: the installed folder and the source tree are both found
// relative to the running executable.

#include <filesystem>

namespace Engine {

class AssetFolder {
public:
    // In order: $TALLGRASS_ASSETS when set; the installed share folder beside the executable
    // (<prefix>/share/tallgrass for <prefix>/bin/tallgrass); the source tree's assets/ named by
    // the marker its build wrote at the root of the build tree the executable sits in (the
    // nearest one above it; in or out of the source tree). When none exists, the installed folder's path, so
    // that the missing file named by the caller's error says where it was looked for.
    static std::filesystem::path Root();

    // The same search for a given environment value (null: unset) and executable path.
    static std::filesystem::path Find(const char* environment, const std::filesystem::path& executable);

    // The UI font: fonts/DejaVuSans.ttf in the asset folder (the install copies it there), else
    // the system's copy under $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
    static std::filesystem::path FontFile();
};

}  // namespace Engine
