/*
 * Two components that choose, every LateFrame, what an off-screen indicator points at. The first
 * follows the nearest free hider while the player seeks and the player's own hider otherwise; the
 * second follows one caught hider while the player hides. Both pass null when nothing qualifies,
 * so an old target never lingers.
 */
#include "game/OffscreenTargetPicker.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/OffscreenTargetIndicator.h"
#include "game/Seeker.h"

void OffscreenTargetPicker::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_indicator", _indicator);
    v.Field("_player", _player);
    v.Field("_hiders", _hiders);
    v.Field("_manager", _manager);
}

Engine::Transform* OffscreenTargetPicker::Pick() const {
    const Seeker* seeker = Seeker::Active();
    if (!seeker) return nullptr;
    // A missing manager counts as a game still running here; CagedHiderPicker shows nothing
    // without one.
    if (const GameManager* manager = _manager.Get(); manager && manager->IsGameOver()) return nullptr;
    if (!GameManager::PlayerIsSeeking()) {
        Hider* player = _player.Get();
        return player && player->Object().ActiveInHierarchy() ? &player->GetTransform() : nullptr;
    }
    const Engine::Vector3 from = seeker->GetTransform().Position();
    Engine::Transform* nearest = nullptr;
    // Starting at infinity lets the first eligible hider win; with none eligible the result stays
    // null.
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : _hiders) {
        Hider* hider = ref.Get();
        if (!hider || hider->Caught() || !hider->Object().ActiveInHierarchy()) continue;
        // Squared distances order the same as real ones, 9 before 16 for 3 and 4, without a square
        // root. On a tie the earlier list entry stays.
        const float d = Engine::Math::SqrMagnitude(hider->GetTransform().Position() - from);
        if (d < best) {
            best = d;
            nearest = &hider->GetTransform();
        }
    }
    return nearest;
}

void OffscreenTargetPicker::LateFrame() {
    if (OffscreenTargetIndicator* indicator = _indicator.Get()) indicator->SetTarget(Pick());
}

void CagedHiderPicker::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_indicator", _indicator);
    v.Field("_hider", _hider);
    v.Field("_manager", _manager);
}

void CagedHiderPicker::LateFrame() {
    OffscreenTargetIndicator* indicator = _indicator.Get();
    if (!indicator) return;
    Hider* hider = _hider.Get();
    const GameManager* manager = _manager.Get();
    const bool show = hider && hider->Caught() && hider->Object().ActiveInHierarchy() && Seeker::Active() &&
                      !GameManager::PlayerIsSeeking() && manager && !manager->IsGameOver();
    indicator->SetTarget(show ? &hider->GetTransform() : nullptr);
}
