// Writes the game's icon at each size asked for, as DIR/tallgrass-<size>.png:
//     tallgrass_icons DIR 16 22 24 32 48 64 128 256 512
// The build draws the desktop's hicolor sizes with it; any other list (a web manifest's) works.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FlagValues.h"
#include "app/Icon.h"
#include "engine/platform/Screenshot.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR SIZE...\n", argv[0]);
        return 2;
    }
    // Every size is read before anything is written, so a bad list leaves the folder alone.
    std::vector<int> sizes;
    try {
        for (int i = 2; i < argc; ++i)
            sizes.push_back(
                static_cast<int>(App::ParseWholeNumber("SIZE", argv[i], App::MinIconSize, App::MaxIconSize)));
    } catch (const App::FlagValueError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (int size : sizes) {
        const std::filesystem::path file = dir / ("tallgrass-" + std::to_string(size) + ".png");
        if (!Engine::WritePng(file, size, size, App::DrawIcon(size))) {
            std::fprintf(stderr, "%s: can't write %s\n", argv[0], file.string().c_str());
            return 1;
        }
    }
    return 0;
}
