// One headless match of the game scene (first map, every bot, autoplayed seeker, 1/60 s frames)
// against its floor: the same number of raw Bullet steps over a world of the same bodies and raw
// Detour crowd updates of the same agents on the same baked mesh, without the engine around them.
// Counters: simulated match seconds per wall-clock second, and frames per match.

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/MatchSupervisor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "game/MapManager.h"
#include "game/maps/MapData.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kFixedStep = 0.02f;

class NullSink final : public Engine::IAnalyticsSink {
public:
    void GameStarted(std::string_view) override {}
    void GameFinished(bool, float, std::string_view, const Engine::AnalyticsProperties&) override {}
};

struct MatchResult {
    int frames = 0;
    double seconds = 0;
};

// Loads the game scene for one frame, so the map rotation moves on by one.
void SkipMap() {
    App::SetCurrentOptions({});
    App::RegisterScenes();
    Engine::Runtime runtime;
    runtime.LoadScene(0);
    runtime.Tick(kFrame);
    runtime.Quit();
}

// Plays one autoplayed seeker match on the first map from scene load to its end, with a fresh
// runtime.
MatchResult PlayMatch(uint64_t seed) {
    while (MapManager::ReloadCount() % static_cast<int>(Maps::MapFiles().size()) != 0) SkipMap();
    Engine::Random::InitState(seed);
    App::Options options;
    options.headless = options.autoplay = true;
    options.role = "seeker";
    options.matches = 1;
    App::SetCurrentOptions(options);
    App::RegisterScenes();
    // Draws only what the game reads back (the hole mask), as the headless run does.
    auto device = std::make_shared<Engine::SoftwareDevice>();
    device->SetDrawToScreen(false);
    Engine::GraphicsDevice::SetCurrent(device);
    Engine::Screen::SetSize(540, 960);
    Engine::Runtime runtime;
    runtime.SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    runtime.LoadScene(0);
    MatchResult r;
    const auto start = std::chrono::steady_clock::now();
    while (!runtime.QuitRequested() && r.frames < 60 * 120) {
        runtime.Tick(kFrame);
        ++r.frames;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    runtime.Quit();
    return r;
}

void Prepare() {
    Engine::Log::SetConsoleEnabled(false);
    static const auto folder = std::filesystem::temp_directory_path() / "tallgrass-bench-match";
    Engine::Application::SetDataPath(folder);
    Engine::Application::SetHeadless(true);
    Engine::Prefs::Reload();
    Engine::Analytics::SetSink(std::make_shared<NullSink>());
}

int g_frames = 0;  // frames of the measured matches on average, for the floor

void HeadlessMatch(benchmark::State& state) {
    Prepare();
    uint64_t seed = 1;
    int frames = 0;
    double wall = 0;
    for (auto _ : state) {
        const MatchResult r = PlayMatch(seed++);
        state.SetIterationTime(r.seconds);
        frames += r.frames;
        wall += r.seconds;
    }
    state.counters["frames_per_match"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = frames * kFrame / wall;
}
BENCHMARK(HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the bodies of the match in a bare Bullet world (ground, field edges, two capsule
// characters, six kinematic trigger spheres), stepped as often as the match steps.
void RawBulletAndDetour(benchmark::State& state) {
    Prepare();
    if (g_frames == 0) g_frames = PlayMatch(1).frames;
    const int frames = g_frames;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape* shape, btVector3 at, float mass, bool kinematic) {
        shapes.emplace_back(shape);
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        motions.push_back(std::make_unique<btDefaultMotionState>(t));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape, inertia));
        if (kinematic) {
            bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() |
                                             btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(bodies.back().get());
    };
    add(new btBoxShape({15, 0.5f, 20}), {15, -0.5f, 20}, 0, false);
    for (int i = 0; i < 4; ++i)
        add(new btBoxShape({15, 1.5f, 0.5f}), {15.0f * (i % 2), 1.5f, 20.0f * (i / 2)}, 0, false);
    for (int i = 0; i < 2; ++i) add(new btCapsuleShape(0.4f, 1.0f), {5.0f + 5 * i, 0.9f, 5}, 1, false);
    for (int i = 0; i < 6; ++i) add(new btSphereShape(0.6f), {3.0f + 4 * i, 0.8f, 15}, 0, true);

    // The crowd: the match's scene bakes the mesh; its bare dtCrowd is then driven directly.
    Engine::Runtime runtime;
    App::Options options;
    App::SetCurrentOptions(options);
    App::RegisterScenes();
    runtime.LoadScene(0);
    runtime.Tick(kFrame);
    runtime.Tick(kFrame);
    dtCrowd* crowd = runtime.ActiveScene().System<Engine::NavMeshWorld>().Crowd();
    if (!crowd) {
        state.SkipWithError("no crowd in the game scene");
        return;
    }
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        const dtCrowdAgent* agent = crowd->getAgent(i);
        if (!agent->active) continue;
        const float target[3] = {agent->npos[0] + 4, agent->npos[1], agent->npos[2] + 4};
        crowd->requestMoveTarget(i, agent->corridor.getFirstPoly(), target);
    }

    const int steps = static_cast<int>(frames * kFrame / kFixedStep);
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < steps; ++s) world.stepSimulation(kFixedStep, 0, kFixedStep);
        for (int f = 0; f < frames; ++f) crowd->update(kFrame, nullptr);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
    }
    state.counters["frames_per_match"] = frames;
    state.counters["sim_s_per_wall_s"] = frames * kFrame * static_cast<double>(state.iterations()) / wall;
    runtime.Quit();
}
BENCHMARK(RawBulletAndDetour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
