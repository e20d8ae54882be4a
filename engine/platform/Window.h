#pragma once
// The application window over SDL2 with the platform's GL context: OpenGL 3.3 core on the
// desktop (through libepoxy), OpenGL ES 3.0 (WebGL 2) in a browser. The drawable size in
// pixels (larger than the window's size in points on a high-DPI screen) is what the game sees
// as the screen. With SDL_VIDEODRIVER=offscreen the window is an EGL surface without any
// display, which is how GL tests run.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Types.h"

union SDL_Event;
struct SDL_Window;

namespace Engine {

// What takes a window's events inside the engine (its input backend, the debug GUI): the window
// hands them over as it takes them, and nothing above the engine sees them.
class WindowEventSink {
public:
    virtual ~WindowEventSink() = default;
    virtual void TakeEvent(const SDL_Event& event) = 0;
};

struct WindowSettings {
    std::string title = "Tallgrass";
    int width = 540;   // points
    int height = 960;  // points
    // The smallest size a player can drag the window to, in points; 0: no limit.
    int minWidth = 0;
    int minHeight = 0;
    bool resizable = true;
    bool highDpi = true;
    bool hidden = false;  // tests: a context without a visible window
    bool vsync = true;    // asked for; VsyncOn() tells whether the driver took it
};

class Window {
public:
    // Opens a window and makes its GL context current. nullptr (and a reason in error) when no
    // window or no GL 3.3 context can be had.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Vector2Int Size() const;          // points
    Vector2Int DrawableSize() const;  // pixels
    void Swap();
    // Asks for a new size in points (within the smallest size); the drawable follows.
    void SetSize(Vector2Int points);
    // Borderless fullscreen on the window's display, and back.
    void ToggleFullscreen();
    bool IsFullscreen() const { return _fullscreen; }

    // Window events: returns true when the event was about this window. Tracks focus and
    // minimising (Paused()) and a close request (CloseRequested()); F11 toggles fullscreen.
    bool HandleEvent(const SDL_Event& event);
    // Where the events go after the window's own handling, in the order added; a sink outlives
    // the window or is removed first.
    void AddEventSink(WindowEventSink& sink);
    void RemoveEventSink(WindowEventSink& sink);
    // Takes every waiting event: the window handles its own, then each goes to every sink.
    // True when any came.
    bool PumpEvents();
    // Sleeps until an event arrives or the time is up (while paused).
    void WaitForEvents(int milliseconds);
    // Minimised, or in the background after having had the focus. A window that never got the
    // focus (no window manager under Xvfb, the offscreen driver) is not paused by that: it
    // would otherwise never run at all.
    bool Paused() const { return _minimized || (_hadFocus && !_focused); }
    bool CloseRequested() const { return _closeRequested; }
    // Whether the window went to the background (as Paused() counts it) since the last call,
    // even if it is back already: a browser tab that was hidden gets no frames meanwhile, and
    // its hide and show arrive together.
    bool TakeBackgroundVisit() {
        const bool visited = _backgroundVisit;
        _backgroundVisit = false;
        return visited;
    }

    // Whether the driver accepted a swap interval of 1 (it may still not wait, as under Xvfb).
    bool VsyncOn() const { return _vsync; }
    // The display's refresh rate in Hz, 0 when it does not say.
    int RefreshRate() const;
    void SetTitle(const std::string& title);
    // The icon the desktop shows for the window: RGBA8 pixels, rows from the top. A short
    // buffer or an empty size leaves the icon as it was.
    void SetIcon(int width, int height, std::span<const uint8_t> rgba);

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }
    // "OpenGL 3.3 (Core Profile) Mesa ..." as the driver reports it.
    const std::string& GlVersion() const { return _glVersion; }

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::vector<WindowEventSink*> _sinks;
    bool _fullscreen = false;
    bool _minimized = false;
    bool _focused = false;
    bool _hadFocus = false;
    bool _closeRequested = false;
    bool _backgroundVisit = false;
    int _platformFullscreen = 0;
    struct {
        Vector2Int size{0}, position{0};
    } _windowed;  // where the window was before fullscreen, to go back to  // the page's fullscreen as last
                  // seen, where the platform has one
    bool _vsync = false;
    std::string _glVersion;
};

}  // namespace Engine
