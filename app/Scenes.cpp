#include "app/App.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/Sandbox.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/grass/GrassShaders.h"

namespace App {

void RegisterScenes() {
    // Before any graphics device, so that the GL device compiles the grass's programs at start.
    GrassShaders::Register();
    if (!Engine::SceneRegistry::Has(0))
        Engine::SceneRegistry::Register(0, "Game", [](Engine::Scene& scene) {
            BuildGameScene(scene);
            if (Engine::Runtime* runtime = scene.GetRuntime()) InstallMatchRun(*runtime, CurrentOptions());
        });
    if (!Engine::SceneRegistry::Has(1)) Engine::SceneRegistry::Register(1, "Sandbox", BuildSandbox);
}

}  // namespace App
