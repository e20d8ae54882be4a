// Rendering costs on both devices, each beside its peer in the same run:
//  - a hole-mask frame on the software device (a mask camera drawing cleaner discs into a
//    one-channel texture) against the floor of only clearing that texture;
//  - a synchronous 1 x 1 read-back after a draw, on the software and the GL device, against
//    the floor of reading the same texel straight from memory;
//  - one frame of the render demo against an empty frame (a camera that only clears, and the
//    screen presented), on each device.
// GL runs on SDL_VIDEODRIVER=offscreen (EGL, Mesa llvmpipe) with LP_NUM_THREADS=0.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/demos/RenderDemo.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/render/Texture.h"

using namespace Engine;

namespace {

Window* GlWindow() {
    static std::unique_ptr<Window> window = [] {
        std::string error;
        WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        return Window::Open(settings, error);
    }();
    return window.get();
}

std::shared_ptr<GraphicsDevice> MakeDevice(bool gl, bool drawScreen = true) {
    if (gl) return std::make_shared<GlDevice>();
    auto software = std::make_shared<SoftwareDevice>();
    software->SetDrawToScreen(drawScreen);
    return software;
}

// A mask camera over a 40 x 40 field drawing `cleaners` discs into a 320 x 320 R8 texture.
void BuildMask(Scene& scene, std::shared_ptr<RenderTexture> mask, int cleaners) {
    auto& cameraObject = scene.CreateObject("Mask camera");
    cameraObject.GetTransform().SetPosition({20, 10, 20});
    cameraObject.GetTransform().SetRotation(Math::Euler(90, 0, 0));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(20);
    camera.SetBackgroundColor(Colors::Black);
    camera.SetTargetTexture(std::move(mask));
    auto material = std::make_shared<Material>("Unlit/Color");
    for (int i = 0; i < cleaners; ++i) {
        auto& disc = scene.CreateObject("Cleaner");
        disc.GetTransform().SetPosition(
            {static_cast<float>((i * 7) % 40), 0, static_cast<float>((i * 13) % 40)});
        disc.GetTransform().SetRotation(Math::Euler(90, 0, 0));
        disc.GetTransform().SetLocalScale(Vector3(6));
        disc.AddComponent<MeshFilter>().SetMesh(Primitives::Disc());
        disc.AddComponent<MeshRenderer>().SetMaterial(material);
    }
}

struct Session {
    explicit Session(std::shared_ptr<GraphicsDevice> d) : device(std::move(d)) {
        Log::SetConsoleEnabled(false);
        GraphicsDevice::SetCurrent(device);
        runtime = std::make_unique<Runtime>();
        runtime->SetRenderPipeline(std::make_shared<RenderPipeline>(device));
    }
    ~Session() {
        runtime.reset();
        GraphicsDevice::SetCurrent(nullptr);
    }
    std::shared_ptr<GraphicsDevice> device;
    std::unique_ptr<Runtime> runtime;
};

void MaskFrame(benchmark::State& state) {
    const int cleaners = static_cast<int>(state.range(0));
    Session s(MakeDevice(false, false));
    auto mask = std::make_shared<RenderTexture>(320, 320, TextureFormat::R8, 0);
    s.runtime->LoadScene([&](Scene& scene) { BuildMask(scene, mask, cleaners); }, "Mask");
    for (auto _ : state) s.runtime->Tick(1.0f / 60);
    state.counters["texels"] = 320.0 * 320.0;
}
// Floor: the same frame with no cleaner, only the clear.
BENCHMARK(MaskFrame)->Arg(0)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

void ReadTexel(benchmark::State& state, bool gl, bool drawFirst) {
    if (gl && !GlWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    Session s(MakeDevice(gl, false));
    auto mask = std::make_shared<RenderTexture>(320, 320, TextureFormat::R8, 0);
    s.runtime->LoadScene([&](Scene& scene) { BuildMask(scene, mask, 1); }, "Mask");
    s.runtime->Tick(1.0f / 60);
    const Camera* camera = Camera::Main() ? Camera::Main() : Camera::AllCameras().front();
    auto pipeline = std::make_shared<RenderPipeline>(s.device);
    Texture2D buffer(1, 1, TextureFormat::R8);
    int x = 0;
    for (auto _ : state) {
        // The realistic case: the read waits for the drawing before it.
        if (drawFirst) pipeline->RenderCamera(*s.device, *camera);
        RenderTexture::SetActive(mask.get());
        buffer.ReadPixels({x, 319 - x, 1, 1}, 0, 0);
        RenderTexture::SetActive(nullptr);
        benchmark::DoNotOptimize(buffer.GetPixel32(0, 0));
        x = (x + 37) % 320;
    }
}
void ReadTexelSoftware(benchmark::State& state) {
    ReadTexel(state, false, false);
}
void ReadTexelGl(benchmark::State& state) {
    ReadTexel(state, true, false);
}
void DrawAndReadTexelSoftware(benchmark::State& state) {
    ReadTexel(state, false, true);
}
void DrawAndReadTexelGl(benchmark::State& state) {
    ReadTexel(state, true, true);
}
// Floor: the texel looked up in memory, no device involved.
void ReadTexelFromMemory(benchmark::State& state) {
    Texture2D texels(320, 320, TextureFormat::R8);
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(texels.GetPixel32(x, 319 - x));
        x = (x + 37) % 320;
    }
}
BENCHMARK(ReadTexelFromMemory);
BENCHMARK(ReadTexelSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadTexelGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawAndReadTexelSoftware)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawAndReadTexelGl)->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state, bool gl, bool demo) {
    if (gl && !GlWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    Screen::SetSize(540, 960);
    Session s(MakeDevice(gl, true));
    if (demo) {
        s.runtime->LoadScene(BuildRenderDemo, "Render demo");
    } else {
        s.runtime->LoadScene(
            [](Scene& scene) {
                auto& c = scene.CreateObject("Camera");
                c.SetTag("MainCamera");
                c.AddComponent<Camera>();
            },
            "Empty");
    }
    auto* glDevice = dynamic_cast<GlDevice*>(s.device.get());
    std::vector<uint8_t> probe;
    for (auto _ : state) {
        s.runtime->Tick(1.0f / 60);
        if (glDevice) {
            glDevice->Present({540, 960});
            // Waits for the GPU, as a swap would, so the frame's cost is counted in full.
            s.device->ReadPixels(nullptr, {0, 0, 1, 1}, probe);
        }
    }
}
void EmptyFrameSoftware(benchmark::State& state) {
    Frame(state, false, false);
}
void DemoFrameSoftware(benchmark::State& state) {
    Frame(state, false, true);
}
void EmptyFrameGl(benchmark::State& state) {
    Frame(state, true, false);
}
void DemoFrameGl(benchmark::State& state) {
    Frame(state, true, true);
}
BENCHMARK(EmptyFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyFrameGl)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
