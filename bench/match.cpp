// The headless match and one frame of the game scene against their floors, in one process.
//
// HeadlessMatch: one autoplayed seeker match (seed 1, first map, 1/60 s frames) from its first
// frame to its end, the scene load (and with it the navmesh bake) outside the timing.
// RawMatch: the floor of that match: the scene's own Bullet objects (ground, walls, crates, the
// characters, the bots' kinematic bodies and triggers) copied into a bare Bullet world, and its
// agents into a bare dtCrowd on the same baked mesh; then as many frames as the match had, with
// the same fixed steps and a crowd update per frame. What moves, moves as in the match: the
// match is played once untimed with the scene's navigation log on and every object's pose and
// speed kept per frame. Each raw frame puts that frame's questions (nearest points, ray casts,
// paths) and crowd orders (destinations, stops, speed changes) to bare Detour in the same order,
// gives dynamic bodies the speed they had, and places every other object that moved where the
// game placed it.
// GameSceneFrame / RawFrame: the same pair for one frame mid-match, once the seeker is seeking.
//
// Goals: `ratio match/raw` and `ratio frame/raw`, both <= 1.5.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <memory>
#include <span>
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

// Where a collision object was at the end of a frame, and how fast it went.
struct BodyState {
    btTransform pose;
    btVector3 velocity;
};

// Frames played untimed: every navigation question and crowd order of the scene's code, and the
// state of every collision object after the frame.
struct NavRecording {
    std::vector<Engine::NavQuery> queries;
    std::vector<size_t> frameStarts;  // where each frame's queries begin, and one past the last
    std::vector<BodyState> bodies;
    std::vector<size_t> bodyStarts;  // where each frame's body states begin, and one past the last

    int Frames() const { return static_cast<int>(frameStarts.size()) - 1; }
    std::span<const Engine::NavQuery> Frame(int f) const {
        return {queries.data() + frameStarts[f], queries.data() + frameStarts[f + 1]};
    }
    std::span<const BodyState> Bodies(int f) const {
        return {bodies.data() + bodyStarts[f], bodies.data() + bodyStarts[f + 1]};
    }
    double PerFrame(Engine::NavQuery::Kind kind) const {
        const auto n =
            std::count_if(queries.begin(), queries.end(), [&](const auto& q) { return q.kind == kind; });
        return static_cast<double>(n) / Frames();
    }
};

// Plays up to `frames` frames (or to the match's end) with the navigation log on.
NavRecording Record(Engine::Runtime& runtime, int frames) {
    NavRecording r;
    auto& nav = runtime.ActiveScene().System<Engine::NavMeshWorld>();
    nav.SetQueryLog(&r.queries);
    const btCollisionObjectArray& objects =
        runtime.ActiveScene().System<Engine::PhysicsWorld>().BulletWorld().getCollisionObjectArray();
    for (int f = 0; f < frames && !runtime.QuitRequested(); ++f) {
        r.frameStarts.push_back(r.queries.size());
        r.bodyStarts.push_back(r.bodies.size());
        runtime.Tick(kFrame);
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* body = btRigidBody::upcast(objects[i]);
            r.bodies.push_back(
                {objects[i]->getWorldTransform(), body ? body->getLinearVelocity() : btVector3(0, 0, 0)});
        }
    }
    r.frameStarts.push_back(r.queries.size());
    r.bodyStarts.push_back(r.bodies.size());
    // The scene is still loaded after the last frame.
    nav.SetQueryLog(nullptr);
    return r;
}

// The whole match, played once untimed.
const NavRecording& Match() {
    static const NavRecording match = [] {
        auto runtime = LoadMatch();
        NavRecording r = Record(*runtime, kMaxFrames);
        runtime->Quit();
        return r;
    }();
    return match;
}

// The scene's bodies in a bare Bullet world and its agents in a bare dtCrowd on its mesh, driven
// the way the match drives them. The runtime must outlive it (shapes and mesh are shared).
class RawScene {
public:
    RawScene(Engine::Runtime& runtime, const NavRecording& recording, int firstFrame)
        : _recording(recording), _frame(firstFrame) {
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
        _agents.assign(crowd.getAgentCount(), -1);
        for (int i = 0; i < crowd.getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd.getAgent(i);
            if (!a->active) continue;
            const int raw = _agents[i] = _crowd->addAgent(a->npos, &a->params);
            if (raw >= 0 && a->targetRef && a->targetState != DT_CROWDAGENT_TARGET_NONE &&
                a->targetState != DT_CROWDAGENT_TARGET_FAILED)
                _crowd->requestMoveTarget(raw, a->targetRef, a->targetPos);
            if (raw >= 0) ++_joined;
        }
        _query = nav.Query();
        const dtNavMesh& mesh = *nav.DetourMesh();
        for (int i = 0; i < mesh.getMaxTiles(); ++i)
            if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
                _climb = std::max(_climb, tile->header->walkableClimb);
    }

    bool Valid() const { return _joined > 0 && !_copies.empty() && _query; }

    // The next recorded frame.
    [[gnu::noinline]] void Frame() {
        // Objects move as they did in the match: dynamic bodies go on at the speed they left the
        // last frame with; the others are placed where the game put them in this frame.
        const bool recorded = _frame > 0 && _frame < _recording.Frames();
        const auto now = recorded ? _recording.Bodies(_frame) : std::span<const BodyState>{};
        const auto before = recorded ? _recording.Bodies(_frame - 1) : std::span<const BodyState>{};
        if (now.size() == _copies.size() && before.size() == _copies.size()) {
            for (size_t k = 0; k < _copies.size(); ++k) {
                btCollisionObject& object = *_copies[k];
                btRigidBody* body = btRigidBody::upcast(&object);
                if (body && !body->isStaticOrKinematicObject()) {
                    body->setLinearVelocity(before[k].velocity);
                    body->activate();
                } else if (!(now[k].pose == before[k].pose)) {
                    object.setWorldTransform(now[k].pose);
                    if (!body) _world.updateSingleAabb(&object);
                }
            }
        }
        _accumulated += kFrame;
        while (_accumulated >= kFixedStep) {
            _accumulated -= kFixedStep;
            _world.stepSimulation(kFixedStep, 0, kFixedStep);
        }
        if (_frame < _recording.Frames())
            for (const Engine::NavQuery& q : _recording.Frame(_frame)) Ask(q);
        ++_frame;
        _crowd->update(kFrame, nullptr);
    }

private:
    // The nearest polygon within a box, looked for in the query box first when the box is wider
    // (a wide box scans every polygon it covers), as any careful caller of Detour would.
    void Nearest(const float* point, const float* extents, dtPolyRef* ref, float* at) {
        const float near[3] = {std::min(extents[0], kExtents[0]), std::min(extents[1], kExtents[1]),
                               std::min(extents[2], kExtents[2])};
        if (near[0] != extents[0] || near[1] != extents[1] || near[2] != extents[2]) {
            const float bound = std::min({near[0], near[2], std::max(0.0f, near[1] - _climb), near[1]});
            _query->findNearestPoly(point, near, &_filter, ref, at);
            const float d[3] = {at[0] - point[0], at[1] - point[1], at[2] - point[2]};
            if (*ref && d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= bound * bound) return;
        }
        _query->findNearestPoly(point, extents, &_filter, ref, at);
    }

    // One recorded question or order, put to Detour as plainly as it can be asked.
    void Ask(const Engine::NavQuery& q) {
        static const float kDestinationExtents[3] = {50, 50, 50};
        dtPolyRef ref = 0, end = 0;
        float at[3], to[3];
        using Kind = Engine::NavQuery::Kind;
        switch (q.kind) {
            case Kind::Nearest:
                Nearest(&q.a.x, &q.extents.x, &ref, at);
                break;
            case Kind::Raycast: {
                Nearest(&q.a.x, kExtents, &ref, at);
                if (!ref) break;
                float t = 0, normal[3];
                int count = 0;
                _query->raycast(ref, at, &q.b.x, &_filter, &t, normal, _polys, &count, kMaxPolys);
                if (t != FLT_MAX && count > 0) {
                    float hit[3] = {at[0] + (q.b.x - at[0]) * t, 0, at[2] + (q.b.z - at[2]) * t};
                    _query->getPolyHeight(_polys[count - 1], hit, &hit[1]);
                }
                break;
            }
            case Kind::Path: {
                Nearest(&q.a.x, kExtents, &ref, at);
                Nearest(&q.b.x, kExtents, &end, to);
                if (!ref || !end) break;
                int count = 0;
                _query->findPath(ref, end, at, to, &_filter, _polys, &count, kMaxPolys);
                if (count == 0) break;
                if (_polys[count - 1] != end) _query->closestPointOnPoly(_polys[count - 1], to, to, nullptr);
                int corners = 0;
                _query->findStraightPath(at, to, _polys, count, _corners, nullptr, nullptr, &corners,
                                         kMaxPolys);
                break;
            }
            case Kind::Destination:
                if (const int agent = Agent(q.agent); agent >= 0) {
                    Nearest(&q.a.x, kDestinationExtents, &ref, at);
                    if (ref) _crowd->requestMoveTarget(agent, ref, at);
                }
                break;
            case Kind::Stop:
                if (const int agent = Agent(q.agent); agent >= 0) _crowd->resetMoveTarget(agent);
                break;
            case Kind::Pace:
                if (const int agent = Agent(q.agent); agent >= 0) {
                    dtCrowdAgentParams params = _crowd->getAgent(agent)->params;
                    params.maxSpeed = q.a.x;
                    params.maxAcceleration = q.a.y;
                    _crowd->updateAgentParameters(agent, &params);
                }
                break;
        }
    }

    // The raw crowd's agent for the game crowd's index (-1 for one that joined later).
    int Agent(int gameIndex) const {
        return gameIndex >= 0 && gameIndex < static_cast<int>(_agents.size()) ? _agents[gameIndex] : -1;
    }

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
            _copies.push_back(copy.get());
            _bodies.push_back(std::move(copy));
        } else {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(shape);
            copy->setWorldTransform(source.getWorldTransform());
            copy->setCollisionFlags(source.getCollisionFlags());
            copy->setFriction(source.getFriction());
            _world.addCollisionObject(copy.get(), group, mask);
            _copies.push_back(copy.get());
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
    std::vector<btCollisionObject*> _copies;  // in the live world's order, as the recording keeps them
    static constexpr int kMaxPolys = 256;
    static constexpr float kExtents[3] = {2, 4, 2};
    float _climb = 0;
    std::unique_ptr<dtCrowd, FreeCrowd> _crowd;
    std::vector<int> _agents;  // by the game crowd's index
    size_t _joined = 0;
    dtNavMeshQuery* _query = nullptr;
    dtQueryFilter _filter;
    dtPolyRef _polys[kMaxPolys];
    float _corners[kMaxPolys * 3];
    const NavRecording& _recording;
    int _frame = 0;
    float _accumulated = 0;

public:
    ~RawScene() {
        for (auto& b : _bodies) _world.removeRigidBody(b.get());
        for (auto& o : _objects) _world.removeCollisionObject(o.get());
    }
};

// The match's frames after the first, to its end; gives the frames played in all and the time
// the last one took. Out of line, so that a profile can be limited to it.
[[gnu::noinline]] int PlayOut(Engine::Runtime& runtime, double& lastSeconds) {
    int frames = 1;
    auto frameStart = std::chrono::steady_clock::now();
    while (!runtime.QuitRequested() && frames < kMaxFrames) {
        frameStart = std::chrono::steady_clock::now();
        runtime.Tick(kFrame);
        ++frames;
    }
    lastSeconds = Since(frameStart);
    return frames;
}

void HeadlessMatch(benchmark::State& state) {
    const NavRecording& match = Match();
    double last = 0;
    for (auto _ : state) {
        auto runtime = LoadMatch();
        // The scene comes to life in its first frame (the map's navmesh bake, the blade mesh):
        // that frame is the load's, outside the timing, as it is outside the floor's.
        runtime->Tick(kFrame);
        const auto start = std::chrono::steady_clock::now();
        double lastSeconds = 0;
        const int frames = PlayOut(*runtime, lastSeconds);
        state.SetIterationTime(Since(start));
        last += lastSeconds;
        runtime->Quit();
        if (frames != match.Frames()) state.SkipWithError("the match did not replay the same frames");
    }
    state.counters["frames"] = match.Frames();
    state.counters["destinations_per_frame"] = match.PerFrame(Engine::NavQuery::Kind::Destination);
    state.counters["paths_per_frame"] = match.PerFrame(Engine::NavQuery::Kind::Path);
    state.counters["rays_per_frame"] = match.PerFrame(Engine::NavQuery::Kind::Raycast);
    // The last frame ends the match: the result is printed and a win saved to the prefs.
    state.counters["last_frame_ms"] = last * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void RawMatch(benchmark::State& state) {
    const NavRecording& match = Match();
    for (auto _ : state) {
        auto runtime = LoadMatch();
        // Agents join the crowd on their first step; bodies reach Bullet with the first fixed
        // step, which a 1/60 s frame only reaches in the second frame. The copy is replayed from
        // the match's second frame on, as the match row times it.
        runtime->Tick(kFrame);
        runtime->Tick(kFrame);
        RawScene raw(*runtime, match, 1);
        if (!raw.Valid()) {
            state.SkipWithError("no agents, bodies or mesh in the game scene");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int f = 1; f < match.Frames(); ++f) raw.Frame();
        state.SetIterationTime(Since(start));
        runtime->Quit();
    }
    state.counters["frames"] = match.Frames();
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
    // The navigation of the frames the game row times.
    static const NavRecording frames = [] {
        auto runtime = MidMatch();
        NavRecording r = Record(*runtime, kTimedFrames);
        runtime->Quit();
        return r;
    }();
    auto runtime = MidMatch();
    RawScene raw(*runtime, frames, 0);
    if (!raw.Valid()) {
        state.SkipWithError("no agents, bodies or mesh in the game scene");
        return;
    }
    for (auto _ : state) raw.Frame();
    state.counters["destinations_per_frame"] = frames.PerFrame(Engine::NavQuery::Kind::Destination);
    runtime->Quit();
}
BENCHMARK(RawFrame)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

}  // namespace

int main(int argc, char** argv) {
    // Shuffled, so that a busy spell on a shared machine slows both rows of a pair alike.
    return Bench::RunWithRatios(
        argc, argv,
        [](const Bench::Medians& m) {
            return std::vector<Bench::Ratio>{
                {"match/raw",
                 m.At("HeadlessMatch/iterations:3/manual_time") / m.At("RawMatch/iterations:3/manual_time"),
                 1.5},
                {"frame/raw", m.At("GameSceneFrame/iterations:240") / m.At("RawFrame/iterations:240"), 1.5}};
        },
        7, Bench::Order::Shuffled);
}
