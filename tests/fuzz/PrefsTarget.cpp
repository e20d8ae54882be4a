/*
 * Loads the input as prefs.json, reads an int, a float and a string, then raises the level and
 * checks it after a second reload.
 */
#include <climits>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/platform/Prefs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Fuzz {

int Prefs(const uint8_t* data, size_t size) {
    using Engine::Prefs;
    const std::filesystem::path& folder = DataFolder();
    std::error_code ec;
    // The folder outlives a single input, so files from the previous one must go.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    // The temporary stream closes at the end of this statement, before the reload reads the file.
    std::ofstream(folder / "prefs.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Prefs::Reload();
    // What the game reads at start and writes after a win.
    const int level = Prefs::GetInt("Level", 1, 0, INT_MAX);
    static_cast<void>(Prefs::GetFloat("Volume", 1));
    static_cast<void>(Prefs::GetString("Name"));
    Prefs::SetInt("Level", level == INT_MAX ? level : level + 1);
    // What was written reads back the same.
    Prefs::Reload();
    if (Prefs::GetInt("Level", 1, 0, INT_MAX) != (level == INT_MAX ? level : level + 1)) __builtin_trap();
    return 0;
}

}  // namespace Fuzz
