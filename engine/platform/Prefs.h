#pragma once
// Preferences: integers, floats and strings by key, kept in one JSON file in the data folder
// ("prefs.json"). Every change is written at once, atomically, as compact JSON. A file that is
// not JSON, not an object or nested deeper than a few levels is moved aside
// ("prefs.json.corrupt-<time>"), a warning is logged, and defaults are used. So is a file whose
// value is asked for with the wrong type or out of range: the file is kept aside whole before
// the rest of it is written back, so no progress is silently lost. A file that exists but
// can't be read (permissions, a folder in its place) is an error, left as it is and never
// written over.

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // The same, with a stored value outside [minValue, maxValue] refused like a wrong-typed one.
    static int GetInt(std::string_view key, int defaultValue, int minValue, int maxValue);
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
