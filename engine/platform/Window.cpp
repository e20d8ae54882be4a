/*
 * Opens an SDL window with a GL context, tracks its focus, minimised, close and fullscreen state,
 * and passes events on. Open returns a Window only when the context is new enough; once the Window
 * object exists, the destructor cleans up after a failure. From then on PumpEvents drives the
 * state: an SDL event goes through HandleEvent, which updates the flags behind Paused and
 * CloseRequested, and then to the sinks. Windows share one count of video users, so SDL's video
 * subsystem starts with the first and stops with the last.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <fmt/format.h>
#include "GlApi.h"
#include "engine/platform/Platform.h"
// Last: X11's headers (through SDL's) define macros such as None and Bool.
#include <SDL_syswm.h>

namespace Engine {

namespace {
// SDL's video subsystem is shared by every window of the process.
int g_videoUsers = 0;

// SDL asks the window manager for fullscreen and takes the display's size as the window's. On
// a bare X server (no manager) nobody carries it out: the X window keeps its size and the game
// draws a picture of the display's size into it. The X window is then given the size SDL
// believes in, so the two agree with a manager or without one. X11 is loaded as SDL loads it.
void MatchSystemWindow(SDL_Window* window, bool fullscreen) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    static void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return;
    using Sync = int (*)(Display*, int);
    using Attributes = int (*)(Display*, ::Window, XWindowAttributes*);
    using MoveResize = int (*)(Display*, ::Window, int, int, unsigned, unsigned);
    const auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(x11, "XSync"));
    const auto attributes = reinterpret_cast<Attributes>(SDL_LoadFunction(x11, "XGetWindowAttributes"));
    const auto moveResize = reinterpret_cast<MoveResize>(SDL_LoadFunction(x11, "XMoveResizeWindow"));
    if (!sync || !attributes || !moveResize) return;
    Display* display = info.info.x11.display;
    // Waits until the X server has handled the requests sent so far, so the size read next is not
    // an old one.
    sync(display, 0);
    XWindowAttributes now{};
    if (!attributes(display, info.info.x11.window, &now)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (now.width == w && now.height == h) return;
    SDL_Rect bounds{};
    // In fullscreen the window goes to its display's corner, such as 1920,0 for a screen to the
    // right of one 1920 wide; otherwise it stays where SDL has it.
    if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
        x = bounds.x;
        y = bounds.y;
    } else {
        SDL_GetWindowPosition(window, &x, &y);
    }
    moveResize(display, info.info.x11.window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    sync(display, 0);
#else
    (void)window;
    (void)fullscreen;
#endif
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (g_videoUsers == 0) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = fmt::format("SDL could not start its video subsystem: {}", SDL_GetError());
            return nullptr;
        }
    }
    // Counted before the Window is made, because a failed return below destroys it and its
    // destructor takes one off again. A failed start above has made no Window and leaves the count
    // at 0.
    ++g_videoUsers;
    std::unique_ptr<Window> w(new Window());
    const GlDialect dialect = Platform::Gl();
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // first. The desktop asks for 3.3 core, ES for 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, dialect.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        dialect.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->_window) {
        error = fmt::format("SDL could not open a window: {}", SDL_GetError());
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        error = fmt::format("No {} context: {}", dialect.name, SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
    if (const int version = GlApi::ContextVersion(); version < GlApi::NeededVersion()) {
        error =
            fmt::format("{} is needed; the driver offers {}.{}", dialect.name, version / 10, version % 10);
        return nullptr;
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->_glVersion = fmt::format("OpenGL {} on {}", version ? version : "?", renderer ? renderer : "?");
    if (settings.minWidth > 0 && settings.minHeight > 0)
        SDL_SetWindowMinimumSize(w->_window, settings.minWidth, settings.minHeight);
    // Vsync counts as on only when it was asked for, the driver accepted it and the interval reads
    // back as 1. Otherwise the next line asks for no waiting.
    w->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    if (!w->_vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null after a failed Open.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (--g_videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2Int Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

Vector2Int Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_window, title.c_str());
}

void Window::SetIcon(int width, int height, std::span<const uint8_t> rgba) {
    // Multiplied as size_t, since int could overflow on large sizes. A 32 by 32 icon needs 4096
    // bytes; what a longer buffer holds beyond that is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return;
    // SDL copies the pixels: the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
}

void Window::SetSize(Vector2Int points) {
    SDL_SetWindowSize(_window, points.x, points.y);
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

void Window::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    // True means the platform takes the switch over and SDL is left alone. The desktop returns
    // false and goes on below.
    if (Platform::RequestFullscreen(_fullscreen)) return;
    if (_fullscreen) {
        // Saved before SDL changes the window, as Size() would afterwards give the fullscreen
        // size.
        _windowed = {Size(), {0, 0}};
        SDL_GetWindowPosition(_window, &_windowed.position.x, &_windowed.position.y);
    }
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nothing gives the window its old size back either.
    if (!_fullscreen && _windowed.size.x > 0 && Size() != _windowed.size) {
        SDL_SetWindowSize(_window, _windowed.size.x, _windowed.size.y);
        SDL_SetWindowPosition(_window, _windowed.position.x, _windowed.position.y);
    }
    MatchSystemWindow(_window, _fullscreen);
}

void Window::AddEventSink(WindowEventSink& sink) {
    _sinks.push_back(&sink);
}

void Window::RemoveEventSink(WindowEventSink& sink) {
    // Takes out every entry for this sink, so one added twice is gone after one call. Not to be
    // called from TakeEvent, because PumpEvents is walking this list then.
    std::erase(_sinks, &sink);
}

bool Window::PumpEvents() {
    // Where the page decides fullscreen, a change it made (the player left through the browser,
    // or a request came through) is the window's new state; a request still on its way is not.
    if (const int state = Platform::FullscreenState(); state >= 0 && state != _platformFullscreen) {
        // Remembered so that only a change counts: the same state seen again on the next pump does
        // not undo a toggle made meanwhile.
        _platformFullscreen = state;
        _fullscreen = state == 1;
    }
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        // The window goes first, so a sink that asks it about focus or fullscreen sees the state
        // after this event.
        HandleEvent(e);
        for (WindowEventSink* sink : _sinks) sink->TakeEvent(e);
    }
    return any;
}

void Window::WaitForEvents(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

bool Window::HandleEvent(const SDL_Event& e) {
    // Key repeats are left out, or holding F11 would flip fullscreen back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
        ToggleFullscreen();
        return true;
    }
    if (e.type == SDL_QUIT) {
        _closeRequested = true;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(_window)) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _minimized = true;
            // Kept apart from _minimized, which a restore in the same pump clears: after a hide
            // and a show _minimized is false, but the visit is still recorded.
            _backgroundVisit = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimized = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // _hadFocus is never cleared, so from here on losing the focus pauses the window.
            _focused = _hadFocus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            _backgroundVisit = _backgroundVisit || _hadFocus;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace Engine
