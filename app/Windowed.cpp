#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "app/App.h"
#include "app/Replay.h"
#include "app/demos/RenderDemo.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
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
    auto window = Engine::Window::Open({}, error);
    if (!window) {
        std::fprintf(stderr,
                     "tallgrass: %s\ntallgrass: no OpenGL 3.3 context is available; run with --headless\n",
                     error.c_str());
        return 1;
    }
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
            input->SetGeometry(window->Size(), drawable);
            return drawable;
        };
        if (Settings::Fullscreen() != window->IsFullscreen()) window->ToggleFullscreen();
        geometry();
        std::optional<RunRecorder> recorder;
        if (!options.record.empty()) recorder.emplace(options.record, options);
        LoadStartScene(runtime, options);
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        int frames = 0;
        bool drawn = false;
        while (true) {
            window->PumpEvents([&](const SDL_Event& e) {
                imgui.ProcessEvent(e);
                input->Push(e);
            });
            if (window->CloseRequested()) break;
            if (window->Paused()) {
                // No frames advance while minimised or in the background; time stands still,
                // and the pause window waits for the player when the game comes back.
                PauseMenu::PauseActiveScene();
                if (recorder) recorder->WindowPaused();
                window->WaitForEvents(100);
                last = Clock::now();
                continue;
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
