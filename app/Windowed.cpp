#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/Icon.h"
#include "app/Replay.h"
#include "app/ShownScreen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/ImGuiPass.h"
#include "game/PauseMenu.h"
#include "game/ScreenshotHandler.h"
#include "game/Settings.h"

namespace App {

namespace {
// A long stall (a debugger, a dragged window) must not become one giant game step.
constexpr double MaxFrameSeconds = 0.1;
// The cap without vsync, and the least one with it.
constexpr double CapFramesPerSecond = 60;
constexpr double VsyncCapMargin = 1.05;
// While nothing in the game moves (the pause window, an end window), frames are drawn for this
// long after the last event, so the window's own animation plays out; then the run idles until
// an event, drawing one frame at most this often.
constexpr double StillFrameSeconds = 0.5;
constexpr double StillFrameEverySeconds = 1;
constexpr int BackgroundWaitMilliseconds = 100;

Engine::WindowSettings Settings(const Options& options) {
    Engine::WindowSettings s;
    s.title = WindowTitle(options);
    // Small enough for a landscape 960 x 540, never narrower than a small phone.
    s.minWidth = 360;
    s.minHeight = 540;
    return s;
}

// Vsync where the driver takes it; the cap stays on, a little above the display's rate so that
// it never costs a working vsync a frame, in case the driver accepts vsync without waiting.
double FrameCapOf(const Engine::Window& window) {
    const double rate = window.VsyncOn()
                            ? std::max<double>(window.RefreshRate(), CapFramesPerSecond) * VsyncCapMargin
                            : CapFramesPerSecond;
    Engine::Log::Info(fmt::format("Frame pacing: vsync {}, at most {:g} frames per second",
                                  window.VsyncOn() ? "on" : "off", rate));
    return rate;
}

// A player expects the game to wait while its window is in the background, and to use no
// processor while it waits. A script does not: an --autoplay run has nobody at the keys, so
// the background never pauses it, and a --frames run must end in bounded time, so its frames
// keep coming (at the cap) even while the pause window holds the game's time still.
struct IdleRules {
    bool pauseInBackground;
    bool mayIdle;
};

IdleRules IdleRulesFor(const Options& options) {
    return {!options.autoplay, options.frames == 0};
}

// F12 takes the photo the Photo button takes; a demo has no handler and gets the same scheme.
void TakePhoto(Engine::Runtime& runtime) {
    for (ScreenshotHandler* handler : runtime.ActiveScene().FindComponents<ScreenshotHandler>()) {
        handler->ScreenCap();
        return;
    }
    Engine::ScreenCapture::CaptureScreenshot(ScreenshotHandler::PathFor("tallgrass", ""));
}

// The game in a window: each frame reads the window's events, steps the runtime, draws and
// swaps. The platform calls the frames; a frame with nothing to show says so instead of
// waiting, so the same run serves a paced desktop loop and a browser's animation frames.
class WindowedSession final : public Engine::FrameSession {
public:
    WindowedSession(const Options& options, std::unique_ptr<Engine::Window> window)
        : _options(options), _rules(IdleRulesFor(options)), _window(std::move(window)) {
        Engine::Application::SetHeadless(false);
        Engine::Audio::OpenDevice();
        _device = std::make_shared<Engine::GlDevice>();
        Engine::GraphicsDevice::SetCurrent(_device);
        _input = std::make_shared<Engine::SdlInput>();
        Engine::RuntimeSettings settings;
        settings.debugDraw = options.debugDraw;
        settings.wallClock = true;
        _runtime = std::make_unique<Engine::Runtime>(settings);
        _runtime->SetInputSource(_input);
        _imgui = std::make_unique<Engine::ImGuiPass>(*_window);
        _window->AddEventSink(*_input);
        auto pipeline = std::make_shared<Engine::RenderPipeline>(_device);
        pipeline->SetGuiPresenter([this](Engine::GraphicsDevice&) { _imgui->Present(*_device); });
        _runtime->SetRenderPipeline(pipeline);
        if (::Settings::Fullscreen() != _window->IsFullscreen()) _window->ToggleFullscreen();
        _fullscreenSetting = ::Settings::Fullscreen();
        Geometry();
        if (!options.record.empty()) _recorder.emplace(options.record, options);
        _frameCap = FrameCapOf(*_window);
        LoadStartScene(*_runtime, options);
        Engine::Platform::Signal("ready");
    }

    Step Frame(double now) override {
        if (_last < 0) _last = _lastEvent = now;
        if (_restartClock) _last = now;
        _restartClock = false;
        const bool events = _window->PumpEvents();
        if (_window->CloseRequested()) return Step::Done;
        const bool away = _window->Paused(), wasAway = _window->TakeBackgroundVisit();
        if (_rules.pauseInBackground && (away || wasAway)) {
            // Time stands still while minimised or in the background, and the pause window
            // waits for the player when the game comes back.
            PauseMenu::PauseActiveScene();
            if (_recorder) _recorder->WindowPaused();
            if (away && _rules.mayIdle) {
                _restartClock = true;
                _idleWait = BackgroundWaitMilliseconds;
                return Step::Idle;
            }
        }
        if (events) _lastEvent = now;
        if (_rules.mayIdle && IsStill() && now - _lastEvent > StillFrameSeconds &&
            now - _lastDrawn < StillFrameEverySeconds) {
            // Nothing moves until the player does something: a frame per event, and one a second.
            _idleWait = 1 + static_cast<int>((StillFrameEverySeconds - (now - _lastDrawn)) * 1000);
            return Step::Idle;
        }
        const double dt = std::min(now - _last, MaxFrameSeconds);
        _last = now;
        SyncFullscreen();
        const Engine::Vector2Int drawable = Geometry();
        _runtime->Tick(static_cast<float>(dt));
        if (_recorder) _recorder->Frame(*_runtime, static_cast<float>(dt));
        ++_frames;
        _drawn = true;
        _lastDrawn = now;
        if (_runtime->Input().keys[static_cast<size_t>(Engine::KeyCode::F12)].down) TakePhoto(*_runtime);
        SignalScreen();
        if (_runtime->QuitRequested() || (_options.frames > 0 && _frames >= _options.frames))
            return Step::Done;
        _device->Present(drawable);
        _window->Swap();
        if (_frames == 1) Engine::Platform::Signal("first-frame");
        CountFrame(now);
        return Step::Drawn;
    }

    double FrameCap() const override { return _frameCap; }
    int IdleWaitMilliseconds() const override { return _idleWait; }
    void WaitForInput(int milliseconds) override { _window->WaitForEvents(milliseconds); }

    int Finish() override {
        int status = 0;
        // The screen still holds the last frame drawn.
        if (!_options.screenshot.empty() && _drawn && !Engine::ScreenCapture::CaptureNow(_options.screenshot))
            status = 1;
        if (_recorder && !_recorder->Close()) status = 1;
        _runtime->Quit();
        std::printf("%s\n",
                    fmt::format("windowed: ran {} frames on {}", _frames, _device->Description()).c_str());
        _recorder.reset();
        _window->RemoveEventSink(*_input);
        _imgui.reset();
        _runtime.reset();
        Engine::Audio::CloseDevice();
        Engine::GraphicsDevice::SetCurrent(nullptr);
        _device.reset();
        _window.reset();
        return status;
    }

private:
    Engine::Vector2Int Geometry() {
        // A script's resize (the monkey's) goes to the window; the screen follows its drawable.
        if (const auto size = Engine::Screen::TakeRequestedSize()) _window->SetSize(*size);
        const Engine::Vector2Int drawable = _window->DrawableSize();
        Engine::Screen::SetSize(drawable.x, drawable.y);
        // The screen is drawn straight into the window, unless the last frame is to be read
        // after the window swapped it away (a close ends the loop after a swap).
        if (_options.screenshot.empty()) _device->DrawScreenIntoWindow(drawable);
        _input->SetGeometry(_window->Size(), drawable);
        return drawable;
    }

    // The window follows the setting when the game changed it (the pause window's button); the
    // setting follows the window when the player switched it there (F11).
    void SyncFullscreen() {
        const bool wanted = ::Settings::Fullscreen();
        if (wanted != _fullscreenSetting && wanted != _window->IsFullscreen())
            _window->ToggleFullscreen();
        else if (_window->IsFullscreen() != wanted)
            ::Settings::SetFullscreen(_window->IsFullscreen());
        _fullscreenSetting = ::Settings::Fullscreen();
    }

    // The game's time stands still (the pause window), or a match is over and its end window
    // waits for the player's press (a script presses on its own time, frame by frame).
    bool IsStill() const {
        return Engine::Time::TimeScale() == 0 ||
               (_rules.pauseInBackground && (_screen == "won" || _screen == "lost"));
    }

    // The page hears of each new window the player sees (tests, and the page's own cues).
    void SignalScreen() {
        const std::string screen = ShownScreen(_runtime->ActiveScene());
        if (screen == _screen) return;
        _screen = screen;
        if (!screen.empty()) Engine::Platform::Signal("screen", screen);
    }

    // The page shows and measures the frame rate: frames shown in each second.
    void CountFrame(double now) {
        ++_framesThisSecond;
        if (_secondStart < 0) _secondStart = now;
        if (now - _secondStart < 1) return;
        Engine::Platform::Signal("fps", fmt::format("{:.1f}", _framesThisSecond / (now - _secondStart)));
        _secondStart = now;
        _framesThisSecond = 0;
    }

    Options _options;
    IdleRules _rules;
    std::unique_ptr<Engine::Window> _window;
    std::shared_ptr<Engine::GlDevice> _device;
    std::shared_ptr<Engine::SdlInput> _input;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::unique_ptr<Engine::ImGuiPass> _imgui;
    std::optional<RunRecorder> _recorder;
    double _frameCap = CapFramesPerSecond;
    double _last = -1, _lastEvent = -1;
    int _idleWait = 0;
    double _lastDrawn = -1;
    bool _restartClock = false;  // the frame after a wait in the background starts the clock anew
    int _frames = 0;
    bool _drawn = false;
    std::string _screen;
    bool _fullscreenSetting = false;  // the setting as the window last followed it
    double _secondStart = -1;
    int _framesThisSecond = 0;
};
}  // namespace

int RunWindowed(const Options& options) {
    std::string error;
    auto window = Engine::Window::Open(Settings(options), error);
    if (!window) {
        std::fprintf(stderr, "tallgrass: %s\ntallgrass: no %s context is available; run with --headless\n",
                     error.c_str(), std::string(Engine::Platform::Gl().name).c_str());
        return 1;
    }
    window->SetIcon(64, 64, DrawIcon(64));
    return Engine::Platform::Run(std::make_unique<WindowedSession>(options, std::move(window)));
}

}  // namespace App
