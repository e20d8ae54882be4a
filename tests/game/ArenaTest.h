#pragma once
// A small playing field for the catch rule and the AI: 20 x 20 units of ground with a navigation
// mesh, grass over x 2..6, z 2..6, and a thin wall at x 15 (z 7..13) that blocks the line of
// sight across it. Rendered on the software device, so the grass detectors read the real mask.

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ParticleEffect.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/GrassField.h"
#include "game/grass/GrassManager.h"
#include "tests/support/SceneTest.h"

namespace MatchTest {

class ArenaTest : public TestSupport::SceneTest {
protected:
    ArenaTest() {
        auto device = Engine::MakeSoftwareDevice();
        Engine::GraphicsDevice::SetCurrent(device);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    }

    void LoadArena(bool wall = true) {
        Load([&](Engine::Scene& scene) {
            auto& root = scene.CreateObject("Arena");
            auto& ground = scene.CreateObject("Ground", &root.GetTransform());
            ground.GetTransform().SetPosition({10, -0.5f, 10});
            ground.GetTransform().SetLocalScale({20, 1, 20});
            ground.AddComponent<Engine::BoxCollider>();
            if (wall) {
                auto& w = scene.CreateObject("Wall", &root.GetTransform());
                w.GetTransform().SetPosition({15, 1, 10});
                w.GetTransform().SetLocalScale({0.4f, 2, 6});
                w.AddComponent<Engine::BoxCollider>();
                w.AddComponent<Engine::NavMeshObstacle>();
            }
            root.AddComponent<Engine::NavMeshSurface>();
            GrassField::Settings settings;
            settings.fieldSize = {20, 20};
            settings.texelsPerUnit = 4;
            settings.patches = {{{4, 4}, {4, 4}, false, true}};
            grass = GrassField::Build(scene, settings).manager;
        });
        Step();
    }

    // A hider standing at p with its cage and its effect (made inactive, authored, then brought
    // to life).
    Hider& MakeHider(const std::string& name, Engine::Vector3 p) {
        auto& o = Create(name);
        o.SetActive(false);
        o.GetTransform().SetPosition(p);
        auto& cage = Create("Cage", &o.GetTransform());
        auto& effect = Create("Effect", &o.GetTransform()).AddComponent<Engine::ParticleEffect>();
        Engine::Fields::Apply(o.AddComponent<GrassDetector>(),
                              {{"_grassManager", static_cast<Engine::Object*>(grass)}});
        auto& hider = o.AddComponent<Hider>();
        Engine::Fields::Apply(hider, {{"_cage", static_cast<Engine::Object*>(&cage)},
                                      {"_caughtEffect", static_cast<Engine::Object*>(&effect)}});
        o.SetActive(true);
        return hider;
    }
    static Engine::SceneObject& CageOf(Hider& h) { return h.GetTransform().Find("Cage")->Object(); }
    static Engine::ParticleEffect& EffectOf(Hider& h) {
        return *h.GetTransform().Find("Effect")->Object().GetComponent<Engine::ParticleEffect>();
    }

    Seeker& MakeSeeker(Engine::Vector3 p, Engine::Vector3 forward) {
        auto& o = Create("Seeker");
        o.GetTransform().SetPosition(p);
        o.GetTransform().SetForward(forward);
        auto& seeker = o.AddComponent<Seeker>();
        Engine::Fields::Apply(seeker, {{"_countdownSeconds", 0}});
        return seeker;
    }

    // Long enough for every detector's first check.
    void SettleDetectors() { StepSeconds(0.8f); }

    GrassManager* grass = nullptr;
};

}  // namespace MatchTest
