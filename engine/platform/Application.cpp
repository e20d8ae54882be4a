#include "engine/platform/Application.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
struct AppState {
    std::filesystem::path dataPath;
    bool headless = false;
    bool focused = true;
};
AppState& State() {
    static AppState state;
    return state;
}

std::filesystem::path DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tallgrass";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tallgrass";
    return std::filesystem::temp_directory_path() / "tallgrass";
}
}  // namespace

const std::filesystem::path& Application::DataPath() {
    AppState& s = State();
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    std::error_code ec;
    std::filesystem::create_directories(s.dataPath, ec);
    return s.dataPath;
}

void Application::SetDataPath(std::filesystem::path path) {
    State().dataPath = std::move(path);
}
bool Application::IsHeadless() {
    return State().headless;
}
void Application::SetHeadless(bool headless) {
    State().headless = headless;
}
bool Application::IsFocused() {
    return State().focused;
}
void Application::SetFocused(bool focused) {
    State().focused = focused;
}

void Application::Quit() {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->RequestQuit();
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(fmt::format("Can't write {}: {}", temp.string(), std::strerror(errno)));
        return false;
    }
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error(fmt::format("Can't write {}: {}", temp.string(), std::strerror(errno)));
            ::close(fd);
            std::filesystem::remove(temp, ec);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error(fmt::format("Can't replace {}: {}", path.string(), std::strerror(errno)));
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute()) return false;
    const auto base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder)).lexically_normal();
    const auto full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder / path)).lexically_normal();
    const auto relative = full.lexically_relative(base);
    if (relative.empty() || relative == "." || relative.native().empty()) return false;
    const auto first = *relative.begin();
    return first != ".." && first != ".";
}

}  // namespace Engine
