// The browser: WebGL 2, the page's animation frames, an in-memory file system whose data
// folder is kept in the browser's IndexedDB, no processes and no threads.

#include <emscripten.h>
#include <emscripten/html5.h>
#include <stdio.h>
#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace Engine {

namespace {
// Where the page mounts the browser's storage (see the pre-run script) and where the build
// preloads the assets.
constexpr const char* PersistentRoot = "/persistent";
constexpr const char* AssetRoot = "/assets";

std::unique_ptr<FrameSession>& Running() {
    static std::unique_ptr<FrameSession> session;
    return session;
}

void RunFrame(void*) {
    FrameSession* session = Running().get();
    if (!session) return;
    if (session->Frame(Platform::Now()) != FrameSession::Step::Done) return;
    emscripten_cancel_main_loop();
    const int status = session->Finish();
    Running().reset();
    std::fflush(stdout);
    std::fflush(stderr);
    exit(status);
}
}  // namespace

// Called by the page's script when a write-back to the browser's storage has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void tallgrass_storage_synced(int ok) {
    if (ok) {
        Platform::Signal("saved");
        return;
    }
    Platform::Signal("save-failed");
    Application::ReportSaveFailure(Application::DataPath(), "the browser refused to keep the data");
}

std::string_view Platform::Name() {
    return "web browser";
}

GlDialect Platform::Gl() {
    return GlDialect::Es3();
}

double Platform::Now() {
    return emscripten_get_now() / 1000.0;
}

int Platform::Start(int argc, char** argv, const std::function<int(int, char**)>& main) {
    // The page's script has mounted and read back the storage before main ran.
    setenv("XDG_DATA_HOME", PersistentRoot, 0);
    setenv("TALLGRASS_ASSETS", AssetRoot, 0);
    return main(argc, argv);
}

int Platform::Run(std::unique_ptr<FrameSession> session) {
    Running() = std::move(session);
    // The browser's animation frames: vsync'd, and none while the tab is hidden.
    emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, 0);
    return 0;
}

std::filesystem::path Platform::ExecutablePath() {
    return {};
}

bool Platform::HasProcesses() {
    return false;
}

unsigned Platform::HardwareThreads() {
    return 1;
}

void Platform::DataChanged(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text.rfind(PersistentRoot, 0) != 0) return;
    EM_ASM({ Module.tallgrassSyncStorage(); });
}

bool Platform::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // One thread and no other writer: checking first leaves no race.
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The page's side of these lives in the build's pre-run script, beside the storage.
void Platform::Signal(std::string_view name, std::string_view value) {
    const std::string n(name), v(value);
    EM_ASM({ Module.tallgrassSignal(UTF8ToString($0), UTF8ToString($1)); }, n.c_str(), v.c_str());
}

void Platform::Offer(const std::filesystem::path& path) {
    const std::string p = path.string(), name = path.filename().string();
    Signal("photo", name);
    EM_ASM({ Module.tallgrassOffer(UTF8ToString($0), UTF8ToString($1)); }, p.c_str(), name.c_str());
}

bool Platform::RequestFullscreen(bool on) {
    EM_ASM({ Module.tallgrassFullscreen($0 != 0); }, on ? 1 : 0);
    return true;
}

int Platform::FullscreenState() {
    return EM_ASM_INT({ return Module.tallgrassIsFullscreen() ? 1 : 0; });
}

}  // namespace Engine
