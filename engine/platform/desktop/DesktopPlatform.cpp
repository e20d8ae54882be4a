// The Linux desktop: a paced loop that sleeps while the game idles, files on a POSIX file
// system, GL 3.3 core.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

namespace Engine {

std::string_view Platform::Name() {
    return "Linux desktop";
}

GlDialect Platform::Gl() {
    return GlDialect::Desktop();
}

double Platform::Now() {
    // The steady clock does not jump when the system time is changed. Its start is arbitrary, so
    // only differences between two calls mean something.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Platform::Start(int argc, char** argv, const std::function<int(int, char**)>& main) {
    return main(argc, argv);
}

int Platform::Run(std::unique_ptr<FrameSession> session) {
    FramePacer pacer(session->FrameCap());
    while (true) {
        const FrameSession::Step step = session->Frame(Now());
        if (step == FrameSession::Step::Done) break;
        if (step == FrameSession::Step::Drawn) {
            pacer.EndFrame();
        } else {
            // Nothing was drawn, so the loop waits here instead of spinning, and the pacer is
            // restarted rather than told that a frame ended.
            session->WaitForInput(session->IdleWaitMilliseconds());
            pacer.Restart();
        }
    }
    return session->Finish();
}

std::filesystem::path Platform::ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error_code overload reports failure without throwing; a link that can't be read gives an
    // empty path.
    return ec ? std::filesystem::path() : self;
}

bool Platform::HasProcesses() {
    return true;
}

unsigned Platform::HardwareThreads() {
    // hardware_concurrency may return 0 when the count is unknown, so the result is raised to at
    // least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

void Platform::DataChanged(const std::filesystem::path&) {}

bool Platform::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // The kernel checks and renames in one step, so a file that appears at the target meanwhile is
    // not replaced. False covers other failures too.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

void Platform::Signal(std::string_view, std::string_view) {}

void Platform::Offer(const std::filesystem::path&) {}

bool Platform::RequestFullscreen(bool) {
    // Makes Window::ToggleFullscreen do the switch itself through SDL.
    return false;
}

int Platform::FullscreenState() {
    // Below 0, so Window::PumpEvents leaves its fullscreen flag alone.
    return -1;
}

}  // namespace Engine
