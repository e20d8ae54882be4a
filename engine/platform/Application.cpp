/*
 * Keeps the state of a running game in the current Context: the data folder, the headless and
 * focus flags, and a tally of failed saves. A start-up check and an flock claim on the folder
 * decide whether this run can and may write there. Saves go through a temporary file that is
 * synced and then renamed over the target. Failed writes and a failed check all end in
 * ReportSaveFailure, which speaks once and then only counts. The claim must be held before
 * leftover temporary files are swept, since until then they may belong to a live run.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RegularFile.h"

namespace Engine {

namespace {
struct AppState {
    std::filesystem::path dataPath;
    bool headless = false;
    bool focused = true;
    // Can be above zero while the note is empty: CountSaveFailure raises the count alone.
    int saveFailures = 0;
    std::string saveFailureNote;
};
AppState& State() {
    return Context::Current().Get<AppState>();
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/d the result is
// /d/tallgrass.
std::filesystem::path DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tallgrass";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tallgrass";
    return std::filesystem::temp_directory_path() / "tallgrass";
}
}  // namespace

// Tries to create the folder on every call and drops the error, so a returned path may not exist.
// The reference is to the stored path itself, so a later SetDataPath changes what the caller sees
// through it.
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

bool Application::CheckDataFolder() {
    AppState& s = State();
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    std::error_code ec;
    std::filesystem::create_directories(s.dataPath, ec);
    if (ec) {
        ReportSaveFailure(s.dataPath, ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(s.dataPath, ec)) {
        ReportSaveFailure(s.dataPath, "not a folder");
        return false;
    }
    // Permission bits don't tell (root, read-only mounts): try a file of our own.
    const std::filesystem::path probe = s.dataPath / fmt::format(".write-check-{}", ::getpid());
    const auto open = [&] {
        return ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    };
    int fd = open();
    // Left by an earlier run that had this process id and was killed mid-check.
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = open();
    if (fd < 0) {
        ReportSaveFailure(s.dataPath, std::strerror(errno));
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

namespace {
// The open descriptor is the lock: flock belongs to the open file, which forked children share, so
// a child closing its copy does not release it while the parent's stays open.
struct Claim {
    std::filesystem::path folder;
    int fd = -1;
};
// A context's claim ends with it; the process's own ends with the process.
struct HeldClaim {
    Claim claim;
    ~HeldClaim() {
        if (claim.fd >= 0) ::close(claim.fd);
    }
};
Claim& TheClaim() {
    return Context::Current().Get<HeldClaim>().claim;
}

// What WriteFileAtomically and CheckDataFolder name their temporary files: a crash leaves them.
bool IsLeftOver(const std::string& name) {
    // The whole name must match: "prefs.json.tmp-812-3-a1f09c" and ".write-check-812" do,
    // "prefs.json" does not. Keep this in step with TemporaryName and the probe's name.
    static const std::regex pattern(R"((.+\.tmp-[0-9]+-[0-9]+-[0-9a-f]+)|(\.write-check-[0-9]+))");
    return std::regex_match(name, pattern);
}

void RemoveLeftOvers(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code ignored;
        if (IsLeftOver(entry.path().filename().string()) && entry.is_regular_file(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}
}  // namespace

bool Application::ClaimDataFolder(std::string& why) {
    Claim& claim = TheClaim();
    std::error_code ec;
    // Made absolute and normal so that two spellings of one folder compare equal, and a repeated
    // claim returns early instead of locking again.
    const std::filesystem::path folder = std::filesystem::absolute(DataPath(), ec).lexically_normal();
    if (claim.fd >= 0 && claim.folder == folder) return true;
    // The old folder's lock is let go before the new one is tried, so a refusal below leaves this
    // run with no claim.
    if (claim.fd >= 0) ::close(claim.fd);
    claim = Claim{};
    const std::filesystem::path file = folder / "tallgrass.lock";
    // Opened without O_TRUNC: the holder's process number must survive for the message below.
    const OpenedFile lock = OpenRegularFile(file, O_RDWR | O_CREAT);
    if (!lock) {
        if (lock.error != 0) return true;  // the folder can't be written: nothing will be kept
        why = fmt::format("Can't use the data folder {}: {} is {}", folder.string(), file.string(),
                          lock.reason);
        return false;
    }
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
        char text[32] = {};
        const ssize_t n = ::pread(lock.fd, text, sizeof text - 1, 0);
        std::string pid = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
        // Keeps the leading digits only: "812\n" becomes "812", and an empty file gives "unknown"
        // in the message.
        pid = pid.substr(0, pid.find_first_not_of("0123456789"));
        ::close(lock.fd);
        why = fmt::format(
            "The data folder {} is in use by another run of the game (process {}): one run at a time keeps "
            "its progress there. Wait for it to end, or give this run another --data-dir.",
            folder.string(), pid.empty() ? "unknown" : pid);
        return false;
    }
    // The process number is for the second run's message only; the lock holds without it.
    const std::string pid = std::to_string(::getpid());
    // Emptied first, because writing "812" over "40961" would leave "81261".
    const bool noted = ::ftruncate(lock.fd, 0) == 0 && ::pwrite(lock.fd, pid.data(), pid.size(), 0) >= 0;
    static_cast<void>(noted);
    claim = Claim{folder, lock.fd};
    RemoveLeftOvers(folder);
    return true;
}

void Application::ReportSaveFailure(const std::filesystem::path& path, std::string_view reason) {
    AppState& s = State();
    // The count goes up on every call, but only the call that finds it at 0 goes on to log and set
    // the note.
    if (s.saveFailures++ > 0) return;
    // Worked out without DataPath(), which would try to create the folder again while its failure
    // is being reported.
    const std::filesystem::path folder = s.dataPath.empty() ? DefaultDataPath() : s.dataPath;
    const std::string where =
        path == folder ? std::string(reason) : fmt::format("{}: {}", path.string(), reason);
    Log::Error(fmt::format("Can't save in the data folder {} ({}); progress and settings will not be kept",
                           folder.string(), where));
    s.saveFailureNote = fmt::format("Progress can't be saved in {}", folder.string());
}

void Application::CountSaveFailure() {
    ++State().saveFailures;
}

bool Application::SaveFailed() {
    return State().saveFailures > 0;
}

const std::string& Application::SaveFailureNote() {
    return State().saveFailureNote;
}

void Application::ClearSaveFailure() {
    State().saveFailures = 0;
    State().saveFailureNote.clear();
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

namespace {
// A name no other writer uses: this process, a per-process count and the clock. O_EXCL makes
// sure of it; a clash only costs another try.
std::filesystem::path TemporaryName(const std::filesystem::path& path) {
    // Atomic, so threads writing at the same time get different counts; forked workers inherit the
    // count but differ in process id.
    static std::atomic<unsigned> count{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return path.string() +
           fmt::format(".tmp-{}-{}-{:x}", ::getpid(), count++, static_cast<uint64_t>(now) & 0xffffff);
}

// Best effort: the new file is already in place by now, so an error here does not fail the save.
// An empty folder comes from a bare file name and means the current one.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Takes the error as a number because cleanup calls may overwrite errno. The detailed line is
// logged before ReportSaveFailure, which raises the count that SaveFailed tests.
bool Failed(const std::filesystem::path& path, const std::string& what, int error) {
    const std::string reason = std::strerror(error);
    // After the first failure has been told, the ones that follow are only counted.
    if (!Application::SaveFailed()) Log::Error(fmt::format("{}: {}", what, reason));
    Application::ReportSaveFailure(path, reason);
    return false;
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = TemporaryName(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name clash is worth another name; other errors would just repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failed(path, fmt::format("Can't write {}", temp.string()), errno);
    size_t written = 0;
    // write may take only part: if 4096 of 10000 bytes go out, the next round starts at 4096 with
    // 5904 left. Empty content skips the loop and gives an empty file.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return Failed(path, fmt::format("Can't write {}", temp.string()), error);
        }
        written += static_cast<size_t>(n);
    }
    // Synced before the rename, or a crash could leave the final name on a file whose data never
    // reached the disk.
    const bool synced = ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (synced && !closed) error = errno;
    // The rename is tried only after both sync and close succeed, so the old file stays untouched
    // otherwise. The error kept is that of the first step that failed.
    if (!synced || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (synced && closed) error = errno;
        ::unlink(temp.c_str());
        return Failed(path, fmt::format("Can't replace {}", path.string()), error);
    }
    // The rename itself lives in the folder: flush it too, or a power cut may undo it.
    SyncFolder(path.parent_path());
    Platform::DataChanged(path);
    return true;
}

// With folder /d, "a/../../x" resolves to /x, which is "../x" from /d and is refused;
// "maps/one.json" passes, and the folder itself, ".", does not. Symlinks in the existing part of
// the path are resolved first, so a link leading out is refused too.
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute()) return false;
    const auto base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder)).lexically_normal();
    const auto full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder / path)).lexically_normal();
    const auto relative = full.lexically_relative(base);
    if (relative.empty() || relative == "." || relative.native().empty()) return false;
    // Compares a whole path component, so a file named "..notes" still counts as inside.
    const auto first = *relative.begin();
    return first != ".." && first != ".";
}

}  // namespace Engine
