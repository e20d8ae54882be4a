#include <algorithm>
#include <memory>

#include "app/App.h"
#include "app/Sweep.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "game/MapManager.h"
#include "game/maps/MapData.h"

namespace App {

namespace {
// Longer than any match can last: the supervisor stops a stuck one well before.
constexpr float kMatchLimitSeconds = 300.0f;

struct HeadlessRuntime {
    explicit HeadlessRuntime(const Options& options) : runtime(Settings(options)) {
        // Draws only what the game reads back (the hole mask).
        auto device = std::make_shared<Engine::SoftwareDevice>();
        device->SetDrawToScreen(false);
        Engine::GraphicsDevice::SetCurrent(device);
        Engine::Screen::SetSize(540, 960);
        runtime.SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    }
    ~HeadlessRuntime() { runtime.Quit(); }
    static Engine::RuntimeSettings Settings(const Options& options) {
        Engine::RuntimeSettings settings;
        settings.debugDraw = options.debugDraw;
        return settings;
    }
    Engine::Runtime runtime;
};

}  // namespace

void AlignMapRotation(const Options&, int rotation) {
    static const int maps = static_cast<int>(Maps::MapFiles().size());
    if (maps == 0) return;
    // Counted on to the next count that plays that map, as the loads between would have; the
    // rotation is all a load leaves behind that a later match reads (the seed is set after).
    constexpr int kLargest = 1 << 30;  // MapManager's bound
    const int count = MapManager::ReloadCount();
    int next = count + (((rotation - count) % maps) + maps) % maps;
    if (next > kLargest) next -= maps;
    MapManager::SetReloadCount(next);
}

std::optional<MatchRecord> PlaySweepMatch(const Options& options, int match, uint64_t seed) {
    // Match m plays map (m - 1) modulo the map count, as in a run that played matches 1..m-1 first.
    AlignMapRotation(options, match - 1);
    Options one = options;
    one.matches = 1;
    SetCurrentOptions(one);
    Engine::Random::InitState(seed);
    HeadlessRuntime headless(one);
    Engine::Runtime& runtime = headless.runtime;
    runtime.LoadScene(0);
    MatchSupervisor* supervisor = CurrentMatchRun();
    if (!supervisor) throw std::logic_error("PlaySweepMatch: the game scene installed no match run");
    supervisor->PlayFrom(match, true);
    const auto frames = static_cast<int>(kMatchLimitSeconds / options.fixedDt);
    for (int frame = 0; frame < frames && !runtime.QuitRequested(); ++frame) runtime.Tick(options.fixedDt);
    if (supervisor->Failed() || supervisor->Tally().Records().empty()) return std::nullopt;
    return supervisor->Tally().Records().front();
}

}  // namespace App
