/*
 * Picks the map for a scene load from a counter held in the engine context, not in the component,
 * so a new manager continues where the last one stopped. FirstFrame shows the selected map and
 * then advances the counter; a match start writes that advanced value to the settings.
 * RestoreRotation must run before FirstFrame for the stored value to count.
 */
#include "game/MapManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/platform/Analytics.h"
#include "game/GameManager.h"
#include "game/Settings.h"

namespace {
struct Reloads {
    int count = 0;
};
int& ReloadCounter() {
    return Engine::Context::Current().Get<Reloads>().count;
}
}  // namespace

int MapManager::ReloadCount() {
    return ReloadCounter();
}

// Negative input becomes 0, which keeps the index computed in FirstFrame from going negative.
void MapManager::SetReloadCount(int count) {
    // Bounded so that counting on from a stored value can never overflow.
    ReloadCounter() = std::clamp(count, 0, 1 << 30);
}

void MapManager::RestoreRotation() {
    SetReloadCount(Settings::MapRotation());
}

Engine::SceneObject* MapManager::ActiveMap() const {
    if (_activeMapIndex < 0) return nullptr;
    return _maps[static_cast<size_t>(_activeMapIndex)].Get();
}

void MapManager::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_maps", _maps);
}

void MapManager::Created() {
    GameManager::OnMatchStarted().Add(this, &MapManager::MatchStarted);
}

void MapManager::Destroyed() {
    GameManager::OnMatchStarted().Remove(this, &MapManager::MatchStarted);
}

void MapManager::MatchStarted() {
    Settings::SetMapRotation(ReloadCounter());
}

void MapManager::FirstFrame() {
    // An empty list or a missing map is an authoring fault the scene must not ship with.
    if (_maps.empty()) throw std::out_of_range("MapManager: _maps holds no map");
    for (auto& map : _maps) {
        if (!map) throw std::invalid_argument("MapManager: _maps holds an empty entry");
        map->SetActive(false);
    }
    int& count = ReloadCounter();
    // With 3 maps, a count of 4 shows index 1 and leaves 5, so the next load shows index 2.
    _activeMapIndex = count % static_cast<int>(_maps.size());
    _maps[static_cast<size_t>(_activeMapIndex)]->SetActive(true);
    count += 1;
    Engine::Analytics::SetContext("map", std::to_string(_activeMapIndex));
}
