#pragma once
// What differs between the platforms the game runs on (the Linux desktop, a browser): how its
// frames are driven, where its files live and how they are kept, its clock, and which GL it
// speaks. One implementation per platform (engine/platform/desktop, engine/platform/web), the
// build picks one; everything above the engine asks here and never checks for a platform.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// A run's frames, called by the platform: by a paced loop on the desktop, by the browser's
// animation frames on the web. A frame never blocks; one with nothing to do says so.
class FrameSession {
public:
    enum class Step {
        Drawn,  // a frame was shown
        Idle,   // nothing to show: the desktop may wait for input up to IdleWaitMilliseconds()
        Done,   // the run is over: Finish() gives its exit status
    };
    virtual ~FrameSession() = default;
    // now: seconds on the platform's clock.
    virtual Step Frame(double now) = 0;
    // The frame rate a drawn frame is paced to (0: no cap; the web always follows the display).
    virtual double FrameCap() const { return 0; }
    virtual int IdleWaitMilliseconds() const { return 0; }
    // Sleeps until input arrives or the time is up (the desktop's idle; never called on the web).
    virtual void WaitForInput(int /*milliseconds*/) {}
    // After Done: tears the run down and gives its exit status.
    virtual int Finish() = 0;
};

// How a GL context of this platform speaks: desktop GL 3.3 core or OpenGL ES 3.0 (WebGL 2).
// Shader files hold no version line; the device puts this prelude before every source.
struct GlDialect {
    std::string_view name;
    std::string_view shaderPrelude;
    std::string_view guiVersion;  // the version line Dear ImGui's GL backend is given
    bool es = false;
    bool polygonMode = true;  // wireframes through glPolygonMode; else drawn as lines
    bool mapBuffer = true;    // read-backs map their pixel buffer; else they read at once

    static GlDialect Desktop();
    static GlDialect Es3();
};

class Platform {
public:
    // "Linux desktop", "web browser".
    static std::string_view Name();
    // The dialect of the GL context a window of this platform opens.
    static GlDialect Gl();
    // Seconds, monotonic.
    static double Now();

    // Runs main() once the platform is ready for it: on the web, once the persistent data folder
    // is mounted and read back from the browser's storage. Returns main's status on the desktop;
    // the web keeps the page's runtime alive and hands the status to the page.
    static int Start(int argc, char** argv, const std::function<int(int, char**)>& main);
    // Drives a session's frames until it is done, then returns Finish(). On the web this returns
    // at once (with 0) and the browser calls the frames; the status reaches the page at the end.
    static int Run(std::unique_ptr<FrameSession> session);

    // The running executable's path, when the platform has one.
    static std::filesystem::path ExecutablePath();
    // Whether the run may start worker processes (fork) and threads.
    static bool HasProcesses();
    static unsigned HardwareThreads();

    // Something in the data folder changed (a save, an appended line): the web writes the
    // folder back to the browser's storage; a failure there is reported as a save failure.
    static void DataChanged(const std::filesystem::path& path);
    // Renames from over to only when to does not exist yet; errno EEXIST when it does, ENOSYS
    // where the platform cannot tell without a race.
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

    // Tells the page (web) that something happened: "ready", "screen", "photo", ...; value is
    // a short text or empty. Nothing on the desktop.
    static void Signal(std::string_view name, std::string_view value = {});
    // Hands a written file to the player: the web downloads it; the desktop leaves it in place.
    static void Offer(const std::filesystem::path& path);
    // Fullscreen where the platform decides it rather than the window: the web asks the page at
    // once (a press of the pause window's button is still the player's gesture then), where
    // SDL would wait for the next touch. False where the window does it itself (the desktop).
    static bool RequestFullscreen(bool on);
    // Whether the page is fullscreen now, where the platform knows (the player may leave it
    // through the browser); -1 where it doesn't.
    static int FullscreenState();
};

}  // namespace Engine
