/*
 * Picks whom the seeker runs after and feeds that position and a speed to the navigation agent.
 * StartChasing sets up a hunt; Frame then revises the target through a series of rules, where a
 * later rule overrides an earlier one. One chase clock runs through changes of target and wraps at
 * its limit.
 */
#include "game/SeekerAI.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "game/Hider.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"
#include "toolkit/extensions/CollectionExtensions.h"

void SeekerAI::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_player", _player);
    v.Field("_bots", _bots);
    v.Field("_maxSecondsChase", _maxSecondsChase);
    v.Field("_chaseBotSpeed", _chaseBotSpeed);
    v.Field("_chasePlayerSpeed", _chasePlayerSpeed);
    v.Field("_timer", _timer);
}

void SeekerAI::Created() {
    _agent.Reset(GetComponent<Engine::NavAgent>());
    _seeker.Reset(GetComponent<Seeker>());
}

void SeekerAI::StartChasing() {
    _chaseTarget.Reset(GetRandomFreeHider());
    // A draw below 0.4 commits this hunt to the final chase.
    _doFinalChase = Engine::Random::Value() < 0.4f;
}

Hider* SeekerAI::GetRandomFreeHider() {
    _remainingHiders.clear();
    for (const auto& bot : _bots)
        if (Hider* hider = bot.Get(); hider && hider->Object().ActiveSelf() && !hider->Caught())
            _remainingHiders.push_back(hider);
    // Free bots come first; the player is returned only when no active, uncaught bot remains, and
    // null when the player is gone or caught too.
    if (!_remainingHiders.empty())
        return Orlemby::Extensions::CollectionExtensions::GetRandomItem(_remainingHiders);
    Hider* player = _player.Get();
    return player && !player->Caught() ? player : nullptr;
}

void SeekerAI::Frame() {
    Engine::NavAgent* agent = _agent.Get();
    if (!agent || !_seeker) return;
    if (_seeker->State() != SeekerState::Seeking) {
        // The agent keeps its destination, so zero speed is what holds it still outside Seeking.
        agent->SetSpeed(0);
        return;
    }
    Hider* player = _player.Get();
    if (player) {
        const GrassDetector* detector = player->GrassDetector();
        const bool playerInGrass = detector && detector->InGrass();
        const float sqrDistance =
            Engine::Math::SqrMagnitude(GetTransform().Position() - player->GetTransform().Position());
        // Compared squared to spare the root: 100 is 10 units, so a player 6 by 7 units away (85)
        // is taken up.
        if (!playerInGrass && sqrDistance < 100) _chaseTarget.Reset(player);
    }
    // Runs after the proximity rule, so a caught player picked up there is dropped at once.
    if (!_chaseTarget || _chaseTarget->Caught()) _chaseTarget.Reset(GetRandomFreeHider());
    // Must come before the clock is reset below, or the end of a cycle would go unnoticed here.
    if (_chaseTarget.Get() == player && _secondsChasing >= _maxSecondsChase)
        _chaseTarget.Reset(GetRandomFreeHider());
    if (_secondsChasing >= _maxSecondsChase) _secondsChasing = 0;
    _secondsChasing += Engine::Time::DeltaTime();
    // Last of the target rules, so in the closing seconds it overrides the choices above.
    if (_timer && _timer->RemainingSeconds() <= 10 && _doFinalChase) _chaseTarget.Reset(player);
    Hider* target = _chaseTarget.Get();
    // The null test matters: with neither a target nor a player the two pointers would compare
    // equal.
    agent->SetSpeed(target && target == player ? _chasePlayerSpeed : _chaseBotSpeed);
    if (target) agent->SetDestination(target->GetTransform().Position());
}
