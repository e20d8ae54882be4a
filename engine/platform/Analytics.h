#pragma once
// The publisher's analytics service: the game-started and game-finished reports go to one sink.
// The default sink appends one JSON object per line to analytics.jsonl in the data folder.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

using AnalyticsProperties = std::map<std::string, std::string>;

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void GameStarted(std::string_view levelName) = 0;
    virtual void GameFinished(bool levelCompleted, float score, std::string_view levelName,
                              const AnalyticsProperties& extra) = 0;
};

class Analytics {
public:
    // The sink in use; the file sink unless one was set.
    static IAnalyticsSink& Sink();
    // nullptr restores the file sink.
    static void SetSink(std::shared_ptr<IAnalyticsSink> sink);

    static void GameStarted(std::string_view levelName) { Sink().GameStarted(levelName); }
    static void GameFinished(bool levelCompleted, float score, std::string_view levelName,
                             const AnalyticsProperties& extra = {}) {
        Sink().GameFinished(levelCompleted, score, levelName, extra);
    }

    // What the game knows around a report (role, map); the file sink writes it on every line.
    static void SetContext(std::string_view key, std::string value);
    static const AnalyticsProperties& Context();
};

// Appends to <data>/analytics.jsonl. Each line carries the event, the report's fields, a match
// id (shared by a start and the finish after it), the context and a UTC timestamp.
class FileAnalyticsSink final : public IAnalyticsSink {
public:
    FileAnalyticsSink() = default;
    explicit FileAnalyticsSink(std::filesystem::path file) : _file(std::move(file)) {}

    void GameStarted(std::string_view levelName) override;
    void GameFinished(bool levelCompleted, float score, std::string_view levelName,
                      const AnalyticsProperties& extra) override;

    std::filesystem::path File() const;

private:
    void Append(const std::string& line);

    std::filesystem::path _file;  // empty: the data folder's analytics.jsonl
    std::string _matchId;
    int _matches = 0;
};

}  // namespace Engine
