/*
 * Copies each log entry to the captures registered in the current Context, then prints it to
 * stderr unless the console is silenced. The level helpers reduce their context object to a name
 * and pass it to Write, where both outputs are served. The capture list and the console switch
 * belong to the Context, while the spdlog logger is one static shared by the whole process. A
 * LogCapture enters the list when constructed and leaves it when destroyed, so the same Context
 * must be current at both moments.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
};

std::vector<LogCapture*>& Captures() {
    return Context::Current().Get<LogState>().captures;
}

bool& ConsoleEnabled() {
    return Context::Current().Get<LogState>().consoleEnabled;
}

spdlog::logger& Console() {
    // Built on first use and kept for the process. It is not registered with spdlog, so lookups by
    // name do not find it.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("tallgrass", sink);
        l->set_pattern("[%l] %v");
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
    for (LogCapture* capture : Captures()) {
        capture->_entries.push_back({level, std::string(message), std::string(context)});
    }
    // Tested after the captures are filled, so silencing the console takes nothing from them.
    if (!ConsoleEnabled()) return;
    const auto spdLevel = level == LogLevel::Info      ? spdlog::level::info
                          : level == LogLevel::Warning ? spdlog::level::warn
                                                       : spdlog::level::err;
    if (context.empty()) {
        // The message goes in as an argument, not as the format string, so braces in it print
        // literally.
        Console().log(spdLevel, "{}", message);
    } else {
        Console().log(spdLevel, "{} ({})", message, context);
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    ConsoleEnabled() = enabled;
}

static std::string_view NameOf(const SceneObject* o) {
    // Null gives an empty name, and Write then leaves out the parentheses.
    return o ? std::string_view(o->Name()) : "";
}
static std::string_view NameOf(const Component* c) {
    return c ? std::string_view(c->Object().Name()) : "";
}

void Log::Info(std::string_view m, const SceneObject* c) {
    Write(LogLevel::Info, m, NameOf(c));
}
void Log::Warning(std::string_view m, const SceneObject* c) {
    Write(LogLevel::Warning, m, NameOf(c));
}
void Log::Error(std::string_view m, const SceneObject* c) {
    Write(LogLevel::Error, m, NameOf(c));
}
void Log::Info(std::string_view m, const Component* c) {
    Write(LogLevel::Info, m, NameOf(c));
}
void Log::Warning(std::string_view m, const Component* c) {
    Write(LogLevel::Warning, m, NameOf(c));
}
void Log::Error(std::string_view m, const Component* c) {
    Write(LogLevel::Error, m, NameOf(c));
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    // Erases by value, so captures may end in any order.
    std::erase(Captures(), this);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace Engine
