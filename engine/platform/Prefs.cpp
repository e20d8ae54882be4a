#include "engine/platform/Prefs.h"

#include <fmt/format.h>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Engine {

namespace {
struct Store {
    bool loaded = false;
    std::filesystem::path path;
    nlohmann::json values = nlohmann::json::object();
};
Store& TheStore() {
    static Store store;
    return store;
}

void KeepAside(const std::filesystem::path& path, std::string_view why) {
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path aside = path.string() + fmt::format(".corrupt-{}", stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::Warning(
            fmt::format("Preferences file {} is unreadable ({}); using defaults", path.string(), why));
    else
        Log::Warning(fmt::format("Preferences file {} is unreadable ({}); kept it as {} and using defaults",
                                 path.string(), why, aside.filename().string()));
}

Store& Loaded() {
    Store& s = TheStore();
    const std::filesystem::path path = Application::DataPath() / "prefs.json";
    if (s.loaded && s.path == path) return s;
    s = Store{true, path, nlohmann::json::object()};
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        KeepAside(path, "can't open it");
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        KeepAside(path, parsed.is_discarded() ? "not JSON" : "not a JSON object");
        return s;
    }
    s.values = std::move(parsed);
    return s;
}

void Save(Store& s) {
    WriteFileAtomically(s.path, s.values.dump(2) + "\n");
}
}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    Store& s = Loaded();
    s.values[std::string(key)] = value;
    Save(s);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<float>() : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    Store& s = Loaded();
    s.values[std::string(key)] = value;
    Save(s);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto& v = Loaded().values;
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string(defaultValue);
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
