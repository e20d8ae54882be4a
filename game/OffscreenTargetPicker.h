#pragma once
// Chooses what the off-screen arrow points at while a match runs: the player's hider in the
// hider role, the free hider nearest the seeker in the seeker role; nothing between matches
// nor once the director has ended the match.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/OffscreenTargetIndicator.h"

class OffscreenTargetPicker : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void LateFrame() override;

private:
    Engine::Transform* Pick() const;

    Engine::Ref<OffscreenTargetIndicator> _indicator;
    Engine::Ref<Hider> _player;               // the player's hider
    std::vector<Engine::Ref<Hider>> _hiders;  // the bots
    Engine::Ref<GameManager> _manager;        // none: only the seeker tells a match's end
};

// In the hider role, points one more arrow at one bot while it sits caged off screen, so the
// player sees where to go to free it; nothing in the seeker role, between matches or after one.
class CagedHiderPicker : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void LateFrame() override;

private:
    Engine::Ref<OffscreenTargetIndicator> _indicator;
    Engine::Ref<Hider> _hider;
    Engine::Ref<GameManager> _manager;
};
