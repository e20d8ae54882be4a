// N agents walking across a baked field with obstacles and back: through our agents (parameter
// sync, transform writes and turning) against a raw dtCrowd with the same parameters on the same
// mesh. One iteration is one whole cycle: the destinations across, 240 updates, the destinations
// back, 240 updates; so a run's average never depends on how much of a cycle it covered.
//
// Goal: `ratio nav/raw` <= 1.25, the worst over the agent counts.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Collider.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLeg = 240;

void BuildField(Engine::Scene& scene) {
    auto& field = scene.CreateObject("Field");
    field.AddComponent<Engine::NavMeshSurface>();
    auto& ground = scene.CreateObject("Ground", &field.GetTransform());
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
    const Engine::Vector3 rocks[] = {{0, 1, 0}, {-8, 1, 8}, {8, 1, -8}, {8, 1, 8}};
    for (const auto& p : rocks) {
        auto& rock = scene.CreateObject("Rock", &field.GetTransform());
        rock.GetTransform().SetPosition(p);
        rock.AddComponent<Engine::NavMeshObstacle>().SetSize({4, 2, 4});
    }
}

Engine::Vector3 Start(int i, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float spacing = std::min(1.2f, 16.0f / static_cast<float>(side));
    return {-18.0f + static_cast<float>(i % side) * spacing * 0.5f, 0,
            -16.0f + static_cast<float>(i / side) * spacing * 2.0f};
}

Engine::Vector3 Mirror(Engine::Vector3 p) {
    return {-p.x, p.y, -p.z};
}

void OurAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    runtime.LoadScene(BuildField);
    Engine::Scene& scene = runtime.ActiveScene();
    std::vector<Engine::NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        auto& o = scene.CreateObject("Agent");
        o.GetTransform().SetPosition(Start(i, n));
        agents.push_back(&o.AddComponent<Engine::NavAgent>());
    }
    auto& world = scene.System<Engine::NavMeshWorld>();
    for (auto _ : state) {
        for (bool back : {false, true}) {
            for (int i = 0; i < n; ++i) agents[i]->SetDestination(back ? Start(i, n) : Mirror(Start(i, n)));
            for (int f = 0; f < kLeg; ++f) world.AgentsStep(kFrame);
        }
    }
    state.SetItemsProcessed(state.iterations() * n * 2 * kLeg);
    // What the scene load spent on the field's mesh, for the record: after the first load of the
    // field in this process that is a copy of the cached bake (bake_cached 1).
    const auto* surface = scene.FindComponent<Engine::NavMeshSurface>();
    state.counters["bake_ms"] = surface->LastBakeMilliseconds();
    state.counters["bake_cached"] = surface->LastBakeWasCached() ? 1 : 0;
}

void RawCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime runtime;
    runtime.LoadScene(BuildField);
    auto& world = runtime.ActiveScene().System<Engine::NavMeshWorld>();
    dtNavMesh* mesh = world.DetourMesh();
    dtNavMeshQuery* query = world.Query();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(std::max(64, n * 2), 2.0f, mesh);
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxAcceleration = 8;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2;
    dtQueryFilter filter;
    const float extents[3] = {2, 4, 2};
    auto nearest = [&](Engine::Vector3 p, float* out) {
        dtPolyRef ref = 0;
        query->findNearestPoly(&p.x, extents, &filter, &ref, out);
        return ref;
    };
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
        float at[3];
        nearest(Start(i, n), at);
        ids.push_back(crowd->addAgent(at, &params));
    }
    for (auto _ : state) {
        for (bool back : {false, true}) {
            for (int i = 0; i < n; ++i) {
                float target[3];
                const dtPolyRef ref = nearest(back ? Start(i, n) : Mirror(Start(i, n)), target);
                crowd->requestMoveTarget(ids[static_cast<size_t>(i)], ref, target);
            }
            for (int f = 0; f < kLeg; ++f) crowd->update(kFrame, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * n * 2 * kLeg);
    dtFreeCrowd(crowd);
}

}  // namespace

BENCHMARK(OurAgents)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCrowd)->Arg(8)->Arg(64)->Arg(512)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Shuffled, so that a busy spell on a shared machine slows both rows of a pair alike: the goal
    // is the worst of three pairs, which would otherwise pick out whichever pair met one.
    return Bench::RunWithRatios(
        argc, argv,
        [](const Bench::Medians& m) {
            double worst = 0;
            for (const char* n : {"8", "64", "512"})
                worst =
                    std::max(worst, m.At(std::string("OurAgents/") + n) / m.At(std::string("RawCrowd/") + n));
            return std::vector<Bench::Ratio>{{"nav/raw", worst, 1.25}};
        },
        5, Bench::Order::Shuffled);
}
