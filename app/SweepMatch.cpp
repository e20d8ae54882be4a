#include <algorithm>
#include <memory>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "app/Sweep.h"
#include "engine/core/Random.h"
#include "game/MapManager.h"
#include "game/maps/MapData.h"

namespace App {

namespace {
// Longer than any match can last: the supervisor stops a stuck one well before.
constexpr float kMatchLimitSeconds = 300.0f;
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
    HeadlessConfig config{.options = one};
    // A sweep's match draws no screenshot and writes no recording; it ends by the time limit.
    config.options.screenshot.clear();
    config.options.record.clear();
    config.options.frames = static_cast<int>(kMatchLimitSeconds / options.fixedDt);
    HeadlessSession session(config);
    MatchSupervisor* supervisor = CurrentMatchRun();
    if (!supervisor) throw std::logic_error("PlaySweepMatch: the game scene installed no match run");
    supervisor->PlayFrom(match, true);
    while (!session.Done()) session.Step();
    if (supervisor->Failed() || supervisor->Tally().Records().empty()) return std::nullopt;
    return supervisor->Tally().Records().front();
}

}  // namespace App
