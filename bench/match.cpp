// The headless match and one frame of the game scene against their floors, in one process.
//
// HeadlessMatch: one autoplayed seeker match (seed 1, first map, 1/60 s frames) from its first
// frame to its end, the scene load (and with it the navmesh bake) outside the timing.
// RawMatch: the floor of that match: the scene's own Bullet bodies (ground, walls, crates, the
// characters, the bots' kinematic triggers) copied into a bare Bullet world, and its agents into
// a bare dtCrowd on the same baked mesh; then as many frames as the match had, with the same
// fixed steps, the same number of destinations per frame as the match's AIs asked for (each a
// nearest-polygon search and a move request a few metres away, so that every agent keeps
// walking the whole match),
// the kinematic bodies following their agents, and a crowd update per frame.
// GameSceneFrame / RawFrame: the same pair for one frame mid-match, once the seeker is seeking.
//
// Goals: `ratio match/raw` and `ratio frame/raw`, both <= 1.5.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "app/App.h"
#include "bench/Ratio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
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
constexpr uint64_t kSeed = 1;
constexpr int kMaxFrames = 60 * 120;
// The frame pair: frames before the timing (countdown over, seeking under way) and frames timed.
constexpr int kWarmFrames = 300;
constexpr int kTimedFrames = 240;

class NullSink final : public Engine::IAnalyticsSink {
public:
    void GameStarted(std::string_view) override {}
    void GameFinished(bool, float, std::string_view, const Engine::AnalyticsProperties&) override {}
};

void Prepare() {
    Engine::Log::SetConsoleEnabled(false);
    static const auto folder = std::filesystem::temp_directory_path() / "tallgrass-bench-match";
    Engine::Application::SetDataPath(folder);
    Engine::Application::SetHeadless(true);
    Engine::Prefs::Reload();
    Engine::Analytics::SetSink(std::make_shared<NullSink>());
}

// Loads the game scene for one frame, so the map rotation moves on by one.
void SkipMap() {
    App::SetCurrentOptions({});
    App::RegisterScenes();
    Engine::Runtime runtime;
    runtime.LoadScene(0);
    runtime.Tick(kFrame);
    runtime.Quit();
}

// A runtime with the autoplayed seeker match of kSeed loaded on the first map, drawing only what
// the game reads back (the hole mask), as the headless run does.
std::unique_ptr<Engine::Runtime> LoadMatch() {
    Prepare();
    while (MapManager::ReloadCount() % static_cast<int>(Maps::MapFiles().size()) != 0) SkipMap();
    Engine::Random::InitState(kSeed);
    App::Options options;
    options.headless = options.autoplay = true;
    options.role = "seeker";
    options.matches = 1;
    options.seed = kSeed;
    App::SetCurrentOptions(options);
    App::RegisterScenes();
    auto device = std::make_shared<Engine::SoftwareDevice>();
    device->SetDrawToScreen(false);
    Engine::GraphicsDevice::SetCurrent(device);
    Engine::Screen::SetSize(540, 960);
    auto runtime = std::make_unique<Engine::Runtime>();
    runtime->SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    runtime->LoadScene(0);
    return runtime;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the match did, played once untimed: its frames and how many destinations its AIs asked for.
struct MatchShape {
    int frames = 0;
    double requestsPerFrame = 0;
};

const MatchShape& Shape() {
    static const MatchShape shape = [] {
        auto runtime = LoadMatch();
        MatchShape s;
        while (!runtime->QuitRequested() && s.frames < kMaxFrames) {
            runtime->Tick(kFrame);
            ++s.frames;
        }
        // The scene is still loaded after the last frame.
        const auto requests = runtime->ActiveScene().System<Engine::NavMeshWorld>().DestinationRequests();
        s.requestsPerFrame = static_cast<double>(requests) / s.frames;
        runtime->Quit();
        return s;
    }();
    return shape;
}

// The scene's bodies in a bare Bullet world and its agents in a bare dtCrowd on its mesh, driven
// the way the match drives them. The runtime must outlive it (shapes and mesh are shared).
class RawScene {
public:
    RawScene(Engine::Runtime& runtime, double requestsPerFrame) : _requestsPerFrame(requestsPerFrame) {
        Engine::Scene& scene = runtime.ActiveScene();
        btDiscreteDynamicsWorld& live = scene.System<Engine::PhysicsWorld>().BulletWorld();
        _world.setGravity(live.getGravity());
        const btCollisionObjectArray& objects = live.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);

        auto& nav = scene.System<Engine::NavMeshWorld>();
        dtCrowd& crowd = *nav.Crowd();
        _crowd.reset(dtAllocCrowd());
        _crowd->init(crowd.getAgentCount(), 2.0f, nav.DetourMesh());
        dtObstacleAvoidanceParams avoid = *crowd.getObstacleAvoidanceParams(0);
        _crowd->setObstacleAvoidanceParams(0, &avoid);
        for (int i = 0; i < crowd.getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd.getAgent(i);
            if (!a->active) continue;
            _agents.push_back(_crowd->addAgent(a->npos, &a->params));
        }
        _query = nav.Query();
    }

    bool Valid() const { return !_agents.empty() && _query; }

    void Frame() {
        _accumulated += kFrame;
        while (_accumulated >= kFixedStep) {
            _accumulated -= kFixedStep;
            // The bots' kinematic bodies follow their agents.
            for (size_t k = 0; k < _kinematic.size(); ++k) {
                const dtCrowdAgent* a = _crowd->getAgent(_agents[k % _agents.size()]);
                btTransform t = _kinematic[k]->getWorldTransform();
                t.setOrigin({a->npos[0], a->npos[1], a->npos[2]});
                _kinematic[k]->setWorldTransform(t);
            }
            _world.stepSimulation(kFixedStep, 0, kFixedStep);
        }
        _owed += _requestsPerFrame;
        static const float extents[3] = {2, 4, 2};
        dtQueryFilter filter;
        for (; _owed >= 1; _owed -= 1) {
            // Like the AIs' chases and escapes, a point a few metres from the agent, turning
            // round it from one request to the next, so that it keeps walking.
            const int agent = _agents[_nextAgent++ % _agents.size()];
            const dtCrowdAgent* a = _crowd->getAgent(agent);
            const float angle = 2.4f * static_cast<float>(_nextTarget++);
            const float target[3] = {a->npos[0] + 5 * std::cos(angle), a->npos[1],
                                     a->npos[2] + 5 * std::sin(angle)};
            dtPolyRef ref = 0;
            float at[3];
            _query->findNearestPoly(target, extents, &filter, &ref, at);
            if (ref) _crowd->requestMoveTarget(agent, ref, at);
        }
        _crowd->update(kFrame, nullptr);
    }

private:
    struct FreeCrowd {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    void Copy(const btCollisionObject& source) {
        const int group = source.getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = source.getBroadphaseHandle()->m_collisionFilterMask;
        btCollisionShape* shape = const_cast<btCollisionShape*>(source.getCollisionShape());
        if (const btRigidBody* body = btRigidBody::upcast(&source)) {
            const float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, body->getLocalInertia());
            info.m_startWorldTransform = body->getWorldTransform();
            info.m_friction = body->getFriction();
            info.m_restitution = body->getRestitution();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setCollisionFlags(body->getCollisionFlags());
            copy->setLinearFactor(body->getLinearFactor());
            copy->setAngularFactor(body->getAngularFactor());
            copy->setActivationState(body->getActivationState());
            _world.addRigidBody(copy.get(), group, mask);
            copy->setGravity(body->getGravity());
            if (body->isKinematicObject()) _kinematic.push_back(copy.get());
            _bodies.push_back(std::move(copy));
        } else {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            copy->setWorldTransform(source.getWorldTransform());
            copy->setCollisionFlags(source.getCollisionFlags());
            copy->setFriction(source.getFriction());
            _world.addCollisionObject(copy.get(), group, mask);
            _objects.push_back(std::move(copy));
        }
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<btRigidBody*> _kinematic;
    std::unique_ptr<dtCrowd, FreeCrowd> _crowd;
    std::vector<int> _agents;
    dtNavMeshQuery* _query = nullptr;
    double _requestsPerFrame = 0;
    double _owed = 0;
    float _accumulated = 0;
    size_t _nextAgent = 0;
    size_t _nextTarget = 0;

public:
    ~RawScene() {
        for (auto& b : _bodies) _world.removeRigidBody(b.get());
        for (auto& o : _objects) _world.removeCollisionObject(o.get());
    }
};

void HeadlessMatch(benchmark::State& state) {
    const MatchShape& shape = Shape();
    double last = 0;
    for (auto _ : state) {
        auto runtime = LoadMatch();
        // The scene comes to life in its first frame (the map's navmesh bake, the blade mesh):
        // that frame is the load's, outside the timing, as it is outside the floor's.
        runtime->Tick(kFrame);
        int frames = 1;
        const auto start = std::chrono::steady_clock::now();
        auto frameStart = start;
        while (!runtime->QuitRequested() && frames < kMaxFrames) {
            frameStart = std::chrono::steady_clock::now();
            runtime->Tick(kFrame);
            ++frames;
        }
        state.SetIterationTime(Since(start));
        last += Since(frameStart);
        runtime->Quit();
        if (frames != shape.frames) state.SkipWithError("the match did not replay the same frames");
    }
    state.counters["frames"] = shape.frames;
    state.counters["destinations_per_frame"] = shape.requestsPerFrame;
    // The last frame ends the match: the result is printed and a win saved to the prefs.
    state.counters["last_frame_ms"] = last * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void RawMatch(benchmark::State& state) {
    const MatchShape& shape = Shape();
    for (auto _ : state) {
        auto runtime = LoadMatch();
        runtime->Tick(kFrame);  // agents join the crowd on their first step
        RawScene raw(*runtime, shape.requestsPerFrame);
        if (!raw.Valid()) {
            state.SkipWithError("no agents or mesh in the game scene");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int f = 1; f < shape.frames; ++f) raw.Frame();
        state.SetIterationTime(Since(start));
        runtime->Quit();
    }
    state.counters["frames"] = shape.frames;
}
BENCHMARK(RawMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A runtime kWarmFrames into the match: the countdown is over and everyone is moving.
std::unique_ptr<Engine::Runtime> MidMatch() {
    auto runtime = LoadMatch();
    for (int f = 0; f < kWarmFrames; ++f) runtime->Tick(kFrame);
    return runtime;
}

void GameSceneFrame(benchmark::State& state) {
    auto runtime = MidMatch();
    for (auto _ : state) {
        runtime->Tick(kFrame);
        if (runtime->QuitRequested()) state.SkipWithError("the match ended before the frames were timed");
    }
    runtime->Quit();
}
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

void RawFrame(benchmark::State& state) {
    // The destinations the AIs ask for over the frames the game row times.
    double requestsPerFrame = 0;
    {
        auto runtime = MidMatch();
        const auto& nav = runtime->ActiveScene().System<Engine::NavMeshWorld>();
        const uint64_t before = nav.DestinationRequests();
        for (int f = 0; f < kTimedFrames; ++f) runtime->Tick(kFrame);
        requestsPerFrame = static_cast<double>(nav.DestinationRequests() - before) / kTimedFrames;
        runtime->Quit();
    }
    auto runtime = MidMatch();
    RawScene raw(*runtime, requestsPerFrame);
    if (!raw.Valid()) {
        state.SkipWithError("no agents or mesh in the game scene");
        return;
    }
    for (auto _ : state) raw.Frame();
    state.counters["destinations_per_frame"] = requestsPerFrame;
    runtime->Quit();
}
BENCHMARK(RawFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

}  // namespace

int main(int argc, char** argv) {
    return Bench::RunWithRatios(argc, argv, [](const Bench::Medians& m) {
        return std::vector<Bench::Ratio>{
            {"match/raw",
             m.At("HeadlessMatch/iterations:3/manual_time") / m.At("RawMatch/iterations:3/manual_time"), 1.5},
            {"frame/raw", m.At("GameSceneFrame/iterations:240") / m.At("RawFrame/iterations:240"), 1.5}};
    });
}
