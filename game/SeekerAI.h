#pragma once
// Drives the seeker that hunts when the player hides: while its seeker is seeking it steers the
// navigation agent every frame toward one chase target, a random free bot or the player's hider.
// It takes the player up whenever the player comes within 10 units out of grass and keeps it until
// the running chase cycle ends, and hunts the player through the last ten seconds in a final chase
// decided at random. The catching itself is the hiders' catch rule.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/navigation/NavAgent.h"
#include "game/Hider.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"

class SeekerAI : public Engine::Component {
public:
    // Bound in the scene to the seeker's start of seeking: a first target and a new draw of the
    // final chase.
    void StartChasing();

    Hider* ChaseTarget() const { return _chaseTarget.Get(); }
    bool DoFinalChase() const { return _doFinalChase; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    Hider* GetRandomFreeHider();

    Engine::Ref<Hider> _player;
    std::vector<Engine::Ref<Hider>> _bots;
    float _maxSecondsChase = 3;
    float _chaseBotSpeed = 5;
    float _chasePlayerSpeed = 4;
    Engine::Ref<MatchTimer> _timer;
    Engine::Ref<Engine::NavAgent> _agent;
    Engine::Ref<Seeker> _seeker;
    Engine::Ref<Hider> _chaseTarget;
    float _secondsChasing = 0;
    bool _doFinalChase = false;
    std::vector<Hider*> _remainingHiders;
};
