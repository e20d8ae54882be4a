// Rendering costs on both devices, each beside its peer in the same run:
//  - a hole-mask frame on the software device (a mask camera drawing cleaner discs into a
//    one-channel texture) against the floor of only clearing that texture;
//  - a synchronous 1 x 1 read-back after a draw, on the software and the GL device, against
//    the floor of reading the same texel straight from memory;
//  - one frame of the render demo against an empty frame (a camera that only clears, and the
//    screen presented), on each device;
//  - a frame of the real game scene through the GL device (the window's frame: every camera, the
//    HUD, the screen drawn into the window as the game's window does) against its floor, a raw GL draw of the
//    same blade mesh and ground with the same shaders, uniforms and mask into a target of the same size, on
//    each map (/map:N).
// Goal: `ratio window/blades` <= 1.3: on each map WindowVsBladesGl draws the window's frame and
// its floor in turns and times each, and the goal is the geometric mean over the maps of the
// medians of their ratio. The repetitions of all rows run in a shuffled order.
// GL runs on SDL_VIDEODRIVER=offscreen (EGL, Mesa llvmpipe) with LP_NUM_THREADS=0.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/demos/RenderDemo.h"
#include "bench/Ratio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/render/Texture.h"
#include "game/MapManager.h"
#include "game/maps/MapData.h"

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

class NullSink final : public IAnalyticsSink {
public:
    void GameStarted(std::string_view) override {}
    void GameFinished(bool, float, std::string_view, const AnalyticsProperties&) override {}
};

// The game scene loaded on the GL device with map `map` shown, its blades built and its mask laid
// down. The map is pinned: the rotation moves on at every load, and a row timing another field
// at each repetition than its floor does compares nothing.
std::unique_ptr<Session> GameSession(int map) {
    static const auto folder = std::filesystem::temp_directory_path() / "tallgrass-bench-render";
    Application::SetDataPath(folder);
    Prefs::Reload();
    Analytics::SetSink(std::make_shared<NullSink>());
    Screen::SetSize(540, 960);
    auto s = std::make_unique<Session>(MakeDevice(true));
    App::SetCurrentOptions({});
    App::RegisterScenes();
    MapManager::SetReloadCount(map);
    s->runtime->LoadScene(0);
    for (int i = 0; i < 30; ++i) s->runtime->Tick(1.0f / 60);
    return s;
}

// One frame of the game's window: the scene ticked and drawn, the screen presented.
void WindowFrame(Session& s, GlDevice& device, std::vector<uint8_t>& probe) {
    s.runtime->Tick(1.0f / 60);
    device.Present({540, 960});
    // Waits for the GPU, as a swap would, so the frame's cost is counted in full.
    device.ReadPixels(nullptr, {0, 0, 1, 1}, probe);
}

GlDevice& WindowDevice(Session& s) {
    auto& device = static_cast<GlDevice&>(*s.device);
    // As the game's window draws it: the screen straight into the window's framebuffer.
    device.DrawScreenIntoWindow(GlWindow()->DrawableSize());
    return device;
}

void GameFrameGl(benchmark::State& state) {
    if (!GlWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto s = GameSession(static_cast<int>(state.range(0)));
    GlDevice& device = WindowDevice(*s);
    std::vector<uint8_t> probe;
    for (auto _ : state) WindowFrame(*s, device, probe);
}

// The floor: the scene's blade mesh and ground drawn by hand with their own shaders.
class RawField {
public:
    explicit RawField(Scene& scene) {
        const Camera* camera = Camera::Main();
        if (!camera) return;
        _view = camera->WorldToCameraMatrix();
        _projection = camera->ProjectionMatrix();
        _clear = camera->BackgroundColor();
        for (MeshRenderer* r : scene.FindComponents<MeshRenderer>()) {
            const Material* m = r->Material().get();
            const auto* filter = r->GetComponent<MeshFilter>();
            if (!m || !m->Shader() || !filter || !filter->Mesh() || !r->IsActiveAndEnabled()) continue;
            const std::string& shader = m->Shader()->Name();
            if (shader != "Grass/Blades" && shader != "Grass/Terrain") continue;
            Add(*filter->Mesh(), *m, r->GetTransform().LocalToWorldMatrix(), shader == "Grass/Blades");
        }
        glGenFramebuffers(1, &_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glGenRenderbuffers(2, _buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, _buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 540, 960);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, _buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 540, 960);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _buffers[1]);
        _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~RawField() {
        for (Draw& d : _draws) {
            glDeleteBuffers(2, d.buffers);
            glDeleteVertexArrays(1, &d.vao);
            glDeleteTextures(1, &d.mask);
        }
        for (auto& [name, program] : _programs) glDeleteProgram(program);
        glDeleteRenderbuffers(2, _buffers);
        glDeleteFramebuffers(1, &_fbo);
    }
    bool Ready() const { return _complete && _draws.size() >= 2; }
    int Blades() const { return _blades; }

    void Frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glViewport(0, 0, 540, 960);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(_clear.r, _clear.g, _clear.b, _clear.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        for (const Draw& d : _draws) {
            glUseProgram(d.program);
            glUniformMatrix4fv(glGetUniformLocation(d.program, "u_Model"), 1, GL_FALSE, &d.model[0][0]);
            glUniformMatrix4fv(glGetUniformLocation(d.program, "u_View"), 1, GL_FALSE, &_view[0][0]);
            glUniformMatrix4fv(glGetUniformLocation(d.program, "u_Projection"), 1, GL_FALSE,
                               &_projection[0][0]);
            glUniform1f(glGetUniformLocation(d.program, "_MaskWidth"), d.maskWidth);
            glUniform1f(glGetUniformLocation(d.program, "_MaskLength"), d.maskLength);
            glUniform4fv(glGetUniformLocation(d.program, "_Color"), 1, &d.color.r);
            glUniform4fv(glGetUniformLocation(d.program, "_TipColor"), 1, &d.second.r);
            glUniform4fv(glGetUniformLocation(d.program, "_HoleColor"), 1, &d.second.r);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.mask);
            glUniform1i(glGetUniformLocation(d.program, "_MaskTex"), 0);
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        uint8_t texel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        benchmark::DoNotOptimize(texel[0]);
    }

private:
    struct Draw {
        GLuint program = 0, vao = 0, buffers[2] = {0, 0}, mask = 0;
        GLsizei count = 0;
        Matrix4x4 model{1};
        float maskWidth = 1, maskLength = 1;
        Color color, second;
    };

    GLuint Program(const std::string& file) {
        if (auto it = _programs.find(file); it != _programs.end()) return it->second;
        auto read = [&](const char* ext) {
            std::ifstream in(GlDevice::DefaultShaderFolder() / (file + ext));
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        auto compile = [](GLenum kind, const std::string& source) {
            const GLuint shader = glCreateShader(kind);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            return shader;
        };
        const GLuint vert = compile(GL_VERTEX_SHADER, read(".vert"));
        const GLuint frag = compile(GL_FRAGMENT_SHADER, read(".frag"));
        const GLuint program = glCreateProgram();
        glAttachShader(program, vert);
        glAttachShader(program, frag);
        glLinkProgram(program);
        glDeleteShader(vert);
        glDeleteShader(frag);
        return _programs[file] = program;
    }

    void Add(const Mesh& mesh, const Material& material, const Matrix4x4& model, bool blades) {
        Draw d;
        d.program = Program(blades ? "grass_blades" : "grass_terrain");
        d.model = model;
        d.maskWidth = material.GetFloat("_MaskWidth");
        d.maskLength = material.GetFloat("_MaskLength");
        d.color = material.GetColor("_Color");
        d.second = material.GetColor(blades ? "_TipColor" : "_HoleColor");
        const std::vector<uint32_t>& indices = mesh.Triangles();
        d.count = static_cast<GLsizei>(indices.size());
        glGenVertexArrays(1, &d.vao);
        glBindVertexArray(d.vao);
        glGenBuffers(2, d.buffers);
        glBindBuffer(GL_ARRAY_BUFFER, d.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vector3)),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        // The mask as the scene laid it down, read back once and uploaded as our own texture.
        auto* mask = dynamic_cast<RenderTexture*>(material.GetTexture("_MaskTex").get());
        if (mask) {
            std::vector<uint8_t> rgba;
            const Vector2Int size =
                GraphicsDevice::Current().ReadPixels(mask, {0, 0, mask->Width(), mask->Height()}, rgba);
            std::vector<uint8_t> red(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
            // Read-backs come top row first; GL textures start at the bottom.
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    red[static_cast<size_t>((size.y - 1 - y) * size.x + x)] =
                        rgba[static_cast<size_t>((y * size.x + x) * 4)];
            glGenTextures(1, &d.mask);
            glBindTexture(GL_TEXTURE_2D, d.mask);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        if (blades) _blades += static_cast<int>(indices.size() / 3);
        // The blades before the ground: the ground they cover is then rejected by the depth test
        // (the cheaper order, by about 4 %).
        if (blades)
            _draws.insert(_draws.begin(), d);
        else
            _draws.push_back(d);
    }

    Matrix4x4 _view{1}, _projection{1};
    Color _clear;
    std::vector<Draw> _draws;
    std::map<std::string, GLuint> _programs;
    GLuint _fbo = 0, _buffers[2] = {0, 0};
    bool _complete = false;
    int _blades = 0;
};

void RawBladesGl(benchmark::State& state) {
    if (!GlWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto s = GameSession(static_cast<int>(state.range(0)));
    RawField raw(s->runtime->ActiveScene());
    if (!raw.Ready()) {
        state.SkipWithError("no blades, ground or target in the game scene");
        return;
    }
    for (auto _ : state) raw.Frame();
    state.counters["blade_triangles"] = raw.Blades();
}

// The window's frame and its floor in turns, each timed on its own within every iteration: a
// busy spell of the shared machine (it slows a whole repetition by a fifth or more at times)
// then slows both alike, where the medians of the two rows above may pair a slow spell of one
// with a quiet one of the other. The counter window_over_blades is the ratio of the two times
// over a repetition; the goal takes its median.
void WindowVsBladesGl(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    if (!GlWindow()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto s = GameSession(static_cast<int>(state.range(0)));
    GlDevice& device = WindowDevice(*s);
    RawField raw(s->runtime->ActiveScene());
    if (!raw.Ready()) {
        state.SkipWithError("no blades, ground or target in the game scene");
        return;
    }
    std::vector<uint8_t> probe;
    Clock::duration window{}, blades{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        WindowFrame(*s, device, probe);
        const Clock::time_point t1 = Clock::now();
        raw.Frame();
        const Clock::time_point t2 = Clock::now();
        window += t1 - t0;
        blades += t2 - t1;
    }
    state.counters["window_over_blades"] =
        std::chrono::duration<double>(window).count() / std::chrono::duration<double>(blades).count();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    Log::SetConsoleEnabled(false);
    Application::SetHeadless(false);
    // The window's frame and its floor on every map, and the two in turns: the goal is the
    // geometric mean over the maps of the medians of window_over_blades.
    const int maps = static_cast<int>(Maps::MapFiles().size());
    for (int map = 0; map < maps; ++map) {
        benchmark::RegisterBenchmark("GameFrameGl", GameFrameGl)
            ->Arg(map)
            ->ArgName("map")
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("RawBladesGl", RawBladesGl)
            ->Arg(map)
            ->ArgName("map")
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("WindowVsBladesGl", WindowVsBladesGl)
            ->Arg(map)
            ->ArgName("map")
            ->Unit(benchmark::kMillisecond);
    }
    return Bench::RunWithRatios(
        argc, argv,
        [maps](const Bench::Medians& m) {
            std::vector<double> perMap;
            for (int map = 0; map < maps; ++map)
                perMap.push_back(
                    m.Counter(fmt::format("WindowVsBladesGl/map:{}", map), "window_over_blades"));
            return std::vector<Bench::Ratio>{{"window/blades", Bench::GeoMean(perMap), 1.3}};
        },
        5, Bench::Order::Shuffled);
}
