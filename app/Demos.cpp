// The demos the executable can run instead of the game, by name.

#include <stdexcept>

#include "app/App.h"
#include "app/demos/DragDemo.h"
#include "app/demos/GrassDemo.h"
#include "app/demos/LevelsDemo.h"
#include "app/demos/RenderDemo.h"
#include "app/demos/SteerDemo.h"
#include "app/demos/ToolkitDemo.h"
#include "engine/core/Runtime.h"

namespace App {

namespace {
// One row per demo: name is what an option has to spell out, sceneName is what the loaded scene is
// called, and build fills that scene.
struct Demo {
    const char* name;
    const char* sceneName;
    void (*build)(Engine::Scene&);
};

// The order of the rows is the order DemoNames returns. A new demo needs only a row here, with a
// name no other row has, since the first match wins.
constexpr Demo kDemos[] = {
    {"drag", "DragDemo", BuildDragDemo},       {"grass", "GrassDemo", BuildGrassDemo},
    {"levels", "LevelsDemo", BuildLevelsDemo}, {"render", "Render demo", Engine::BuildRenderDemo},
    {"steer", "SteerDemo", BuildSteerDemo},    {"toolkit", "ToolkitDemo", BuildToolkitDemo},
};
}  // namespace

std::vector<std::string> DemoNames() {
    std::vector<std::string> names;
    for (const Demo& d : kDemos) names.emplace_back(d.name);
    return names;
}

std::string WindowTitle(const Options& options) {
    // With the demo "drag" this gives "Tallgrass: drag demo".
    return options.demo.empty() ? std::string("Tallgrass") : "Tallgrass: " + options.demo + " demo";
}

void LoadStartScene(Engine::Runtime& runtime, const Options& options) {
    if (options.demo.empty()) {
        runtime.LoadScene(0);
        return;
    }
    for (const Demo& d : kDemos) {
        // A std::string compares by its characters here, so the match is exact and case-sensitive.
        if (options.demo == d.name) {
            runtime.LoadScene(d.build, d.sceneName);
            return;
        }
    }
    throw std::invalid_argument("Unknown demo '" + options.demo + "'");
}

}  // namespace App
