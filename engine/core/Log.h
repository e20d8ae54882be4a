#pragma once
// The platform log: info, warning and error, each with an optional context object whose name
// is shown beside the message. Tests read what was written through a LogCapture.

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;
class Component;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // the context object's name, or empty
};

class Log {
public:
    static void Info(std::string_view message, const SceneObject* context = nullptr);
    static void Warning(std::string_view message, const SceneObject* context = nullptr);
    static void Error(std::string_view message, const SceneObject* context = nullptr);
    static void Info(std::string_view message, const Component* context);
    static void Warning(std::string_view message, const Component* context);
    static void Error(std::string_view message, const Component* context);
    static void Write(LogLevel level, std::string_view message, std::string_view context);
    // Silences the console (captures still receive everything); for benchmarks and noisy tests.
    static void SetConsoleEnabled(bool enabled);
};

// Collects every entry written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // Entries of one level, messages only.
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view message) const;
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> _entries;
};

}  // namespace Engine
