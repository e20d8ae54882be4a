#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RegularFile.h"

namespace Engine {

namespace {
// Prefs are flat; a few levels leave room for a structured setting, and a deeper file is not ours.
constexpr int kMaxDepth = 8;
// Far beyond any file we write; a bigger one is not ours either and is not read into memory.
constexpr size_t kMaxFileBytes = 1 << 20;

struct Store {
    bool loaded = false;
    std::filesystem::path path;
    nlohmann::json values = nlohmann::json::object();
    // The file is there but could not be read or kept aside: writing would replace what we
    // never saw, so nothing is written over it.
    bool keepFile = false;
};
Store& TheStore() {
    return Context::Current().Get<Store>();
}

// Moves the file to "<name>.corrupt-<ms>", never over an earlier one. Returns the new name, or
// an empty path when the file could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path aside =
            path.string() + (attempt == 0 ? fmt::format(".corrupt-{}", stamp)
                                          : fmt::format(".corrupt-{}-{}", stamp, attempt));
        if (Platform::RenameNoReplace(path, aside)) return aside;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without no-replace renames: check first, then rename.
            std::error_code ec;
            if (std::filesystem::exists(aside, ec)) continue;
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        return {};
    }
    return {};
}

void KeepAside(Store& s, std::string_view why) {
    const std::filesystem::path aside = MoveAside(s.path);
    if (aside.empty()) {
        s.keepFile = true;
        Log::Warning(
            fmt::format("Preferences file {} is unreadable ({}); using defaults", s.path.string(), why));
    } else {
        Log::Warning(fmt::format("Preferences file {} is unreadable ({}); kept it as {} and using defaults",
                                 s.path.string(), why, aside.filename().string()));
    }
}

// Reads the whole file; an error message when it exists and can't be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& error, bool& tooLarge) {
    // Never blocks: a FIFO or a device in its place is refused as unreadable.
    FileText read = ReadWholeFile(path, kMaxFileBytes);
    if (read.tooLarge) {
        tooLarge = true;
        return read.text;
    }
    // Missing, also when the folder itself is missing or a file: nothing to read.
    if (read.error == ENOENT || read.error == ENOTDIR) return std::nullopt;
    if (!read) {
        error = read.reason;
        return std::nullopt;
    }
    return std::move(read.text);
}

Store& Loaded() {
    Store& s = TheStore();
    const std::filesystem::path path = Application::DataPath() / "prefs.json";
    if (s.loaded && s.path == path) return s;
    s = Store{true, path, nlohmann::json::object(), false};
    std::string error;
    bool tooLarge = false;
    const std::optional<std::string> text = ReadFile(path, error, tooLarge);
    if (!error.empty()) {
        // Not the file's fault: it may hold all the player's progress.
        s.keepFile = true;
        Log::Error(
            fmt::format("Preferences file {} can't be read ({}); left it as it is, changes will not be saved",
                        path.string(), error));
        return s;
    }
    if (tooLarge) {
        KeepAside(s, fmt::format("larger than {} bytes", kMaxFileBytes));
        return s;
    }
    if (!text) return s;
    try {
        nlohmann::json parsed = ParseJson(*text, kMaxDepth);
        if (!parsed.is_object()) {
            KeepAside(s, "not a JSON object");
            return s;
        }
        s.values = std::move(parsed);
    } catch (const JsonReadError& e) {
        KeepAside(s, e.Field().empty() ? e.Problem() : fmt::format("{} at {}", e.Problem(), e.Field()));
    }
    return s;
}

void Save(Store& s) {
    if (s.keepFile) {
        Application::ReportSaveFailure(s.path, "the preferences file there could not be read");
        return;
    }
    // Compact: a file read back and written again never grows by formatting. Text that is not
    // UTF-8 (only our own callers can put it there) is written with replacement characters.
    WriteFileAtomically(s.path,
                        s.values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

// A stored value the caller can't use: the file as it stands is kept aside, and what remains
// of it is written back without that value, so a later save does not erase the original.
void Refuse(Store& s, std::string_view key, const nlohmann::json& value, std::string_view why) {
    const std::filesystem::path aside = MoveAside(s.path);
    if (aside.empty()) {
        s.keepFile = true;
        Log::Warning(fmt::format(
            "Preferences file {}: \"{}\" is {} ({}); using the default, changes will not be saved",
            s.path.string(), key, why, JsonExcerpt(value)));
        return;
    }
    Log::Warning(
        fmt::format("Preferences file {}: \"{}\" is {} ({}); kept the file as {} and using the default",
                    s.path.string(), key, why, JsonExcerpt(value), aside.filename().string()));
    s.values.erase(std::string(key));
    Save(s);
}

const nlohmann::json* Find(Store& s, std::string_view key) {
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &*it;
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return GetInt(key, defaultValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int Prefs::GetInt(std::string_view key, int defaultValue, int minValue, int maxValue) {
    Store& s = Loaded();
    const nlohmann::json* value = Find(s, key);
    if (!value) return defaultValue;
    // Checked in the type it was stored as, before any narrowing.
    if (value->is_number_unsigned()) {
        const auto v = value->get<uint64_t>();
        if (maxValue >= 0 && v <= static_cast<uint64_t>(maxValue) && static_cast<int64_t>(v) >= minValue)
            return static_cast<int>(v);
    } else if (value->is_number_integer()) {
        const auto v = value->get<int64_t>();
        if (v >= minValue && v <= maxValue) return static_cast<int>(v);
    } else {
        Refuse(s, key, *value, "not an integer");
        return defaultValue;
    }
    Refuse(s, key, *value, fmt::format("outside {}..{}", minValue, maxValue));
    return defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store& s = Loaded();
    s.values[std::string(key)] = value;
    Save(s);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = Loaded();
    const nlohmann::json* value = Find(s, key);
    if (!value) return defaultValue;
    if (!value->is_number()) {
        Refuse(s, key, *value, "not a number");
        return defaultValue;
    }
    const double v = value->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        Refuse(s, key, *value, "beyond float range");
        return defaultValue;
    }
    return static_cast<float>(v);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Store& s = Loaded();
    // JSON has no infinity or NaN: such a value would be written as null.
    if (!std::isfinite(value)) {
        Log::Warning(fmt::format("Preferences: \"{}\" can't be set to {}", key, value));
        return;
    }
    s.values[std::string(key)] = value;
    Save(s);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = Loaded();
    const nlohmann::json* value = Find(s, key);
    if (!value) return std::string(defaultValue);
    if (!value->is_string()) {
        Refuse(s, key, *value, "not a string");
        return std::string(defaultValue);
    }
    return value->get<std::string>();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Store& s = Loaded();
    s.values[std::string(key)] = std::string(value);
    Save(s);
}

bool Prefs::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Store& s = Loaded();
    if (s.values.erase(std::string(key)) > 0) Save(s);
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    s.values = nlohmann::json::object();
    Save(s);
}

std::filesystem::path Prefs::FilePath() {
    return Application::DataPath() / "prefs.json";
}

void Prefs::Reload() {
    TheStore().loaded = false;
}

}  // namespace Engine
