#include "engine/platform/Analytics.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace Engine {

namespace {
struct AnalyticsState {
    std::shared_ptr<IAnalyticsSink> sink;
    AnalyticsProperties context;
};
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

std::string Timestamp() {
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

// One id per run, drawn apart from the game's seeded generator so seeded runs still differ.
const std::string& SessionId() {
    static const std::string id = fmt::format("{:08x}", std::random_device{}());
    return id;
}

void AddContext(nlohmann::json& line) {
    for (const auto& [key, value] : Analytics::Context())
        if (!line.contains(key)) line[key] = value;
}
}  // namespace

IAnalyticsSink& Analytics::Sink() {
    AnalyticsState& s = State();
    if (!s.sink) s.sink = std::make_shared<FileAnalyticsSink>();
    return *s.sink;
}

void Analytics::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    State().sink = std::move(sink);
}

void Analytics::SetContext(std::string_view key, std::string value) {
    State().context[std::string(key)] = std::move(value);
}

const AnalyticsProperties& Analytics::Context() {
    return State().context;
}

std::filesystem::path FileAnalyticsSink::File() const {
    return _file.empty() ? Application::DataPath() / "analytics.jsonl" : _file;
}

void FileAnalyticsSink::GameStarted(std::string_view levelName) {
    _matchId = fmt::format("{}-{}", SessionId(), ++_matches);
    nlohmann::json line = {{"event", "game_started"}, {"level", std::string(levelName)}, {"match", _matchId}};
    AddContext(line);
    line["time"] = Timestamp();
    Append(line.dump());
}

void FileAnalyticsSink::GameFinished(bool levelCompleted, float score, std::string_view levelName,
                                     const AnalyticsProperties& extra) {
    nlohmann::json line = {{"event", "game_finished"}, {"completed", levelCompleted},
                           {"score", score},           {"level", std::string(levelName)},
                           {"match", _matchId},        {"properties", extra}};
    AddContext(line);
    line["time"] = Timestamp();
    Append(line.dump());
}

void FileAnalyticsSink::Append(const std::string& line) {
    const std::filesystem::path file = File();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A crash mid-append leaves a torn last line: start on a fresh line so this one stays whole.
    bool needsNewline = false;
    if (std::ifstream in(file, std::ios::binary | std::ios::ate); in && in.tellg() > 0) {
        in.seekg(-1, std::ios::end);
        needsNewline = in.get() != '\n';
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        const std::string reason = std::strerror(errno);
        if (!Application::SaveFailed()) Log::Error(fmt::format("Can't append to {}", file.string()));
        Application::ReportSaveFailure(file, reason);
        return;
    }
    if (needsNewline) out << '\n';
    out << line << '\n';
    out.flush();
    if (!out) {
        if (!Application::SaveFailed()) Log::Error(fmt::format("Can't append to {}", file.string()));
        Application::ReportSaveFailure(file, "the write failed");
        return;
    }
    Platform::DataChanged(file);
}

}  // namespace Engine
