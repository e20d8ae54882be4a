#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "app/App.h"
#include "app/Icon.h"
#include "app/Replay.h"
#include "app/demos/RenderDemo.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/SdlInput.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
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
// While the game's time stands still (the pause window), frames are drawn for this long after
// the last event, so the window's own animation plays out; then the run waits for events.
constexpr double StillFrameSeconds = 0.5;
constexpr int StillWaitMilliseconds = 1000;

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
double FrameCap(const Engine::Window& window) {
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
}  // namespace

int RunWindowed(const Options& options) {
    std::string error;
    auto window = Engine::Window::Open(Settings(options), error);
    if (!window) {
        std::fprintf(stderr,
                     "tallgrass: %s\ntallgrass: no OpenGL 3.3 context is available; run with --headless\n",
                     error.c_str());
        return 1;
    }
    window->SetIcon(64, 64, DrawIcon(64));
    Engine::Application::SetHeadless(false);
    Engine::Audio::OpenDevice();
    auto device = std::make_shared<Engine::GlDevice>();
    Engine::GraphicsDevice::SetCurrent(device);
    auto input = std::make_shared<Engine::SdlInput>();
    Engine::RuntimeSettings settings;
    settings.debugDraw = options.debugDraw;
    settings.wallClock = true;
    int status = 0;
    {
        Engine::Runtime runtime(settings);
        runtime.SetInputSource(input);
        Engine::ImGuiPass imgui(*window);
        auto pipeline = std::make_shared<Engine::RenderPipeline>(device);
        pipeline->SetGuiPresenter([&](Engine::GraphicsDevice&) { imgui.Present(*device); });
        runtime.SetRenderPipeline(pipeline);
        auto geometry = [&] {
            const Engine::Vector2Int drawable = window->DrawableSize();
            Engine::Screen::SetSize(drawable.x, drawable.y);
            // The screen is drawn straight into the window, unless the last frame is to be read
            // after the window swapped it away (a close ends the loop after a swap).
            if (options.screenshot.empty()) device->DrawScreenIntoWindow(drawable);
            input->SetGeometry(window->Size(), drawable);
            return drawable;
        };
        if (Settings::Fullscreen() != window->IsFullscreen()) window->ToggleFullscreen();
        geometry();
        std::optional<RunRecorder> recorder;
        if (!options.record.empty()) recorder.emplace(options.record, options);
        LoadStartScene(runtime, options);
        using Clock = std::chrono::steady_clock;
        const IdleRules rules = IdleRulesFor(options);
        Engine::FramePacer pacer(FrameCap(*window));
        auto last = Clock::now();
        auto lastEvent = last;
        int frames = 0;
        bool drawn = false;
        while (true) {
            bool events = false;
            window->PumpEvents([&](const SDL_Event& e) {
                imgui.ProcessEvent(e);
                input->Push(e);
                events = true;
            });
            if (window->CloseRequested()) break;
            if (rules.pauseInBackground && window->Paused()) {
                // Time stands still while minimised or in the background, and the pause window
                // waits for the player when the game comes back.
                PauseMenu::PauseActiveScene();
                if (recorder) recorder->WindowPaused();
                if (rules.mayIdle) {
                    window->WaitForEvents(100);
                    last = Clock::now();
                    pacer.Restart();
                    continue;
                }
            }
            if (events) lastEvent = Clock::now();
            if (rules.mayIdle && Engine::Time::TimeScale() == 0 &&
                std::chrono::duration<double>(Clock::now() - lastEvent).count() > StillFrameSeconds) {
                // Nothing moves until the player does something: one frame per event or timeout.
                window->WaitForEvents(StillWaitMilliseconds);
                pacer.Restart();
            }
            const auto now = Clock::now();
            const double dt = std::min(std::chrono::duration<double>(now - last).count(), MaxFrameSeconds);
            last = now;
            if (window->IsFullscreen() != Settings::Fullscreen())
                Settings::SetFullscreen(window->IsFullscreen());
            const Engine::Vector2Int drawable = geometry();
            runtime.Tick(static_cast<float>(dt));
            if (recorder) recorder->Frame(runtime, static_cast<float>(dt));
            ++frames;
            drawn = true;
            if (runtime.Input().keys[static_cast<size_t>(Engine::KeyCode::F12)].down) TakePhoto(runtime);
            if (runtime.QuitRequested() || (options.frames > 0 && frames >= options.frames)) break;
            device->Present(drawable);
            window->Swap();
            pacer.EndFrame();
        }
        // The screen still holds the last frame drawn.
        if (!options.screenshot.empty() && drawn && !Engine::ScreenCapture::CaptureNow(options.screenshot))
            status = 1;
        if (recorder && !recorder->Close()) status = 1;
        runtime.Quit();
        std::printf("%s\n",
                    fmt::format("windowed: ran {} frames on {}", frames, device->Description()).c_str());
    }
    Engine::Audio::CloseDevice();
    Engine::GraphicsDevice::SetCurrent(nullptr);
    device.reset();
    return status;
}

}  // namespace App
