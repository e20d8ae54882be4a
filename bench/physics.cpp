// One physics step of N capsules standing on a floor, through our layer (transform sync, forces,
// contact bookkeeping and hooks) against the same bodies stepped in raw Bullet. Deactivation is
// off for both, so every step simulates every body.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Both rows use this step: ours as the runtime's fixedDeltaTime and as the FixedStep argument,
// Bullet's as the step it simulates.
constexpr float kStep = 0.02f;

// Fills a square grid row by row. For n = 10 the side is 4, so i = 9 falls in column 1, row 2, at
// (1.5, 1, 3). For n = 1000 the side is 32 and the grid spans 46.5, well inside the floor.
Engine::Vector3 Spot(int i, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    return {static_cast<float>(i % side) * 1.5f, 1.0f, static_cast<float>(i / side) * 1.5f};
}

void OurLayer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // A Bullet global, not a setting of one world: it is put back at the end so that it doesn't
    // leak into whatever runs next.
    gDisableDeactivation = true;
    Engine::Log::SetConsoleEnabled(false);
    Engine::RuntimeSettings settings;
    settings.fixedDeltaTime = kStep;
    Engine::Runtime runtime(settings);
    runtime.LoadScene([n](Engine::Scene& scene) {
        auto& floor = scene.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});
        for (int i = 0; i < n; ++i) {
            auto& o = scene.CreateObject("Capsule");
            o.GetTransform().SetPosition(Spot(i, n));
            o.AddComponent<Engine::RigidBody>().SetFreezeRotation(true);
            o.AddComponent<Engine::CapsuleCollider>();
        }
    });
    auto& world = runtime.ActiveScene().System<Engine::PhysicsWorld>();
    // 50 steps of 0.02 are one simulated second, run untimed so that the landing isn't measured.
    for (int i = 0; i < 50; ++i) world.FixedStep(kStep);  // settle
    for (auto _ : state) world.FixedStep(kStep);
    state.SetItemsProcessed(state.iterations() * n);
    gDisableDeactivation = false;
}

void RawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    gDisableDeactivation = true;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet takes half extents, so this is the 200 x 1 x 200 floor of the other row; centred at y
    // = -0.5, its top lies at 0.
    btBoxShape floorShape(btVector3(100, 0.5f, 100));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&floor);
    // Bullet's height leaves out the caps: 1 + 2 * 0.5 = 2 in all, so a capsule centred at y = 1
    // just touches the floor.
    btCapsuleShape capsule(0.5f, 1.0f);
    btVector3 inertia;
    capsule.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < n; ++i) {
        const Engine::Vector3 p = Spot(i, n);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // Keeps the capsules upright, the counterpart of SetFreezeRotation(true).
        bodies.back()->setAngularFactor(0);
        world.addRigidBody(bodies.back().get());
    }
    // With 0 substeps Bullet simulates exactly one step of the time passed in, with no accumulator
    // or interpolation.
    for (int i = 0; i < 50; ++i) world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
    state.SetItemsProcessed(state.iterations() * n);
    // The bodies are declared after the world and so destroyed before it; they must leave it
    // first, as its destructor visits the objects it still holds.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
    gDisableDeactivation = false;
}

}  // namespace

BENCHMARK(OurLayer)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBullet)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
