/*
 * Declares the call that fills a scene with the sandbox's objects.
 */
#pragma once

namespace Engine {
class Scene;
}

namespace App {
void BuildSandbox(Engine::Scene& scene);
}
