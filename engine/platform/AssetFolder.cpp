#include "engine/platform/AssetFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/platform/Platform.h"

// Set by the build: the relative path from the installed executable's folder to the installed
// share folder.
#ifndef TALLGRASS_INSTALLED_ASSETS
#define TALLGRASS_INSTALLED_ASSETS "../share/tallgrass"
#endif

namespace Engine {

namespace {
constexpr const char* FontName = "DejaVuSans.ttf";
// Written by the build at its tree's root: the relative path from there to the source tree's
// assets/.
constexpr const char* BuildRootMarker = "tallgrass-source-assets.txt";

bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::filesystem::path AssetFolder::Find(const char* environment, const std::filesystem::path& executable) {
    if (environment && *environment) return environment;
    const std::filesystem::path folder = executable.parent_path();
    const std::filesystem::path installed = (folder / TALLGRASS_INSTALLED_ASSETS).lexically_normal();
    if (IsFolder(installed)) return installed;
    // Executables of a build tree sit one or more folders below its root (app/, tests/, bench/),
    // which the build marked with the way to its source tree: the nearest marker decides.
    for (std::filesystem::path up = folder; !up.empty(); up = up.parent_path()) {
        if (IsFile(up / BuildRootMarker)) {
            std::ifstream marker(up / BuildRootMarker);
            std::string relative;
            std::getline(marker, relative);
            const std::filesystem::path source = (up / relative).lexically_normal();
            if (!relative.empty() && IsFolder(source / "shaders")) return source;
            break;
        }
        if (up == up.root_path() || up == up.parent_path()) break;
    }
    return installed;
}

std::filesystem::path AssetFolder::Root() {
    return Find(std::getenv("TALLGRASS_ASSETS"), Platform::ExecutablePath());
}

std::filesystem::path AssetFolder::FontFile() {
    const std::filesystem::path bundled = Root() / "fonts" / FontName;
    if (IsFile(bundled)) return bundled;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        if (dir.empty()) continue;
        const std::filesystem::path system =
            std::filesystem::path(dir) / "fonts" / "truetype" / "dejavu" / FontName;
        if (IsFile(system)) return system;
    }
    return bundled;
}

}  // namespace Engine
