#include "app/App.h"
#include "app/scenes/Sandbox.h"
#include "engine/core/Scene.h"

namespace App {

void RegisterScenes() {
    if (!Engine::SceneRegistry::Has(0)) Engine::SceneRegistry::Register(0, "Sandbox", BuildSandbox);
}

}  // namespace App
