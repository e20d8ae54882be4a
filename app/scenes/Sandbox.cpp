// A small built-in scene: a few spinning objects, for runs before the game scene exists and
// for checking the frame loop by hand.

#include "app/scenes/Sandbox.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace App {

namespace {
class Spinner final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_degreesPerSecond", _degreesPerSecond); }

protected:
    void Frame() override { GetTransform().Rotate({0, _degreesPerSecond * Engine::Time::DeltaTime(), 0}); }

private:
    float _degreesPerSecond = 90;
};

// Headless runs of the sandbox end by themselves after a few seconds of game time.
class SandboxTimer final : public Engine::Component {
protected:
    void Frame() override {
        if (Engine::Application::IsHeadless() && Engine::Time::TimeSinceStart() >= _seconds)
            Engine::Application::Quit();
    }

private:
    float _seconds = 5;
};
}  // namespace

void BuildSandbox(Engine::Scene& scene) {
    scene.CreateObject("Timer").AddComponent<SandboxTimer>();
    for (int i = 0; i < 3; ++i) {
        auto& cube = scene.CreateObject(fmt::format("Spinner {}", i));
        cube.GetTransform().SetPosition({static_cast<float>(i) * 2 - 2, 0, 0});
        Engine::Fields::Apply(cube.AddComponent<Spinner>(),
                              {{"_degreesPerSecond", 45.0f * static_cast<float>(i + 1)}});
    }
}

}  // namespace App
