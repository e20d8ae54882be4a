#pragma once
// Preferences: integers, floats and strings by key, kept in one JSON file in the data folder
// ("prefs.json"). Every change is written at once, atomically. A file that can't be read is
// moved aside ("prefs.json.corrupt-<time>"), a warning is logged, and defaults are used.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The file in use; it is (re)read from disk on the first access after this changes.
    static std::filesystem::path FilePath();
    // Forgets what was read, so the next access reads the file again (tests, data-folder changes).
    static void Reload();
};

}  // namespace Engine
