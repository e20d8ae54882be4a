/*
 * Records game starts and finishes as JSON, one object per line, appended to a file. Analytics
 * keeps the sink and the shared properties in the current Context; FileAnalyticsSink builds each
 * line, adds those properties and the time, and hands it to Append. A finish carries the match id
 * of the latest start, so GameStarted has to come first.
 */
#include "engine/platform/Analytics.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RegularFile.h"

namespace Engine {

namespace {
struct AnalyticsState {
    std::shared_ptr<IAnalyticsSink> sink;
    AnalyticsProperties context;
};
AnalyticsState& State() {
    return Context::Current().Get<AnalyticsState>();
}

std::string Timestamp() {
    // Flooring to milliseconds limits the fraction of a second to three digits.
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}Z", now);
}

// One id per run, drawn apart from the game's seeded generator so seeded runs still differ.
const std::string& SessionId() {
    // Drawn on first use and then kept; padded to eight hex digits, so 255 reads 000000ff.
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
    // Built on first use, and again after SetSink(nullptr). Don't keep the returned reference
    // across SetSink, which may destroy the sink.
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
    // The caller's properties are nested under their own key, so their names can't clash with the
    // fixed ones.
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
    // An error here is not checked: if the directory is missing, opening the file fails and is
    // reported below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Never blocks: a FIFO or a device in the file's place is refused as a save failure.
    const OpenedFile out = OpenRegularFile(file, O_RDWR | O_APPEND | O_CREAT);
    if (!out) {
        if (!Application::SaveFailed()) Log::Error(fmt::format("Can't append to {}", file.string()));
        Application::ReportSaveFailure(file, out.reason);
        return;
    }
    // A crash mid-append leaves a torn last line: start on a fresh line so this one stays whole.
    char last = '\n';
    // A file of 120 bytes is read at offset 119. An empty file or a failed read counts as ending
    // in a newline, so no blank line is added.
    if (const off_t size = ::lseek(out.fd, 0, SEEK_END); size > 0 && ::pread(out.fd, &last, 1, size - 1) != 1)
        last = '\n';
    const bool written = WriteAll(out.fd, (last != '\n' ? "\n" : "") + line + "\n");
    // The reason is taken before close, which may overwrite errno.
    const std::string reason = written ? std::string() : std::strerror(errno);
    ::close(out.fd);
    if (!written) {
        // Logs only while no save failure is on record, so a full disk does not flood the log.
        if (!Application::SaveFailed()) Log::Error(fmt::format("Can't append to {}", file.string()));
        Application::ReportSaveFailure(file, reason);
        return;
    }
    Platform::DataChanged(file);
}

}  // namespace Engine
