/*
 * Registers scenes 0 and 1, leaving an index that is already taken as it is.
 */
#include "app/App.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/Sandbox.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace App {

void RegisterScenes() {
    if (!Engine::SceneRegistry::Has(0))
        Engine::SceneRegistry::Register(0, "Game", [](Engine::Scene& scene) {
            // Runs at each load, so CurrentOptions() gives the options set by then, not those at
            // registration.
            BuildGameScene(scene);
            if (Engine::Runtime* runtime = scene.GetRuntime()) InstallMatchRun(*runtime, CurrentOptions());
        });
    if (!Engine::SceneRegistry::Has(1)) Engine::SceneRegistry::Register(1, "Sandbox", BuildSandbox);
}

}  // namespace App
