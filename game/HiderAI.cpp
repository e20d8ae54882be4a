/*
 * Steers a bot by setting destinations on its navigation agent. Frame handles the gates: no active
 * seeker or an idle one leaves the agent untouched, and a caught bot has its agent disabled.
 * EscapeStep then picks the speed and acts on the distance to the seeker. When fleeing, it sets a
 * destination, reads it back from the agent and uses the difference to judge whether the way is
 * open.
 */
#include "game/HiderAI.h"

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"

namespace {
// The bots' speed when the player hides, in and out of grass alike.
constexpr float kSpeedWhilePlayerHides = 5;
}  // namespace

void HiderAI::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_inGrassSpeed", _inGrassSpeed);
    v.Field("_outGrassSpeed", _outGrassSpeed);
    v.Field("_minDistanceFromSeeker", _minDistanceFromSeeker);
    v.Field("_maxDistanceFromSeeker", _maxDistanceFromSeeker);
}

void HiderAI::Created() {
    _hider.Reset(GetComponent<Hider>());
    _agent.Reset(GetComponent<Engine::NavAgent>());
    _grassDetector.Reset(GetComponent<GrassDetector>());
    // The ring must never be empty.
    _maxDistanceFromSeeker = std::max(_maxDistanceFromSeeker, _minDistanceFromSeeker + 0.1f);
}

void HiderAI::Frame() {
    const Seeker* seeker = Seeker::Active();
    if (!seeker || seeker->State() == SeekerState::Idle) return;
    Engine::NavAgent* agent = _agent.Get();
    if (!agent) return;
    if (_hider && _hider->Caught()) {
        agent->SetEnabled(false);
        return;
    }
    // Repeated every frame, so a bot that has been freed starts moving again.
    agent->SetEnabled(true);
    EscapeStep(seeker->GetTransform().Position());
}

void HiderAI::EscapeStep(Engine::Vector3 seekerPosition) {
    Engine::NavAgent& agent = *_agent;
    if (GameManager::PlayerIsSeeking()) {
        const bool inGrass = _grassDetector && _grassDetector->InGrass();
        agent.SetSpeed(inGrass ? _inGrassSpeed : _outGrassSpeed);
    } else {
        agent.SetSpeed(kSpeedWhilePlayerHides);
    }
    const Engine::Vector3 position = GetTransform().Position();
    const Engine::Vector3 away = position - seekerPosition;
    const float dist = Engine::Math::Magnitude(away);
    // The height difference is dropped to keep the flight direction level, though dist still
    // includes it.
    const Engine::Vector3 dir = Engine::Math::Normalize(Engine::Vector3{away.x, 0, away.z});

    if (dist > _maxDistanceFromSeeker) {
        // Aims at the outer edge of the ring, not at the seeker: with the default maximum of 10, a
        // bot 14 away on level ground walks 4 units closer.
        agent.SetDestination(seekerPosition + dir * _maxDistanceFromSeeker);
        return;
    }
    if (dist >= _minDistanceFromSeeker) return;

    const Engine::Vector3 old = agent.Destination();
    // Just far enough to reach the inner edge: at distance 3 with the default minimum of 5, the
    // point lies 2 units further off.
    const Engine::Vector3 wanted = position + dir * (_minDistanceFromSeeker - dist);
    agent.SetDestination(wanted);
    const Engine::Vector3 reported = agent.Destination();
    const float moved = Engine::Math::Magnitude(wanted - reported);
    // If the previous destination is farther from the bot than the new one, the old course is
    // restored.
    if (Engine::Math::SqrMagnitude(old - position) > Engine::Math::SqrMagnitude(reported - position)) {
        agent.SetDestination(old);
        return;
    }
    // A shift of up to a tenth of the minimum distance, 0.5 by default, counts as an open way and
    // the new destination stands.
    if (moved <= 0.1f * _minDistanceFromSeeker) return;

    const Engine::Vector3 up = Engine::Vectors::Up;
    // Swapping the operands of a cross product reverses it, so the two rays start on opposite
    // sides of the body, one agent radius from its centre.
    const Engine::Vector3 sideA = glm::cross(dir, up);
    const Engine::Vector3 sideB = glm::cross(up, dir);
    const float r = agent.Radius();
    const Engine::Vector3 startA = position + sideA * r;
    const Engine::Vector3 startB = position + sideB * r;
    Engine::NavMeshHit hitA, hitB;
    Engine::NavMesh::Raycast(startA, startA + dir * _minDistanceFromSeeker, hitA, Engine::NavMesh::AllAreas);
    Engine::NavMesh::Raycast(startB, startB + dir * _minDistanceFromSeeker, hitB, Engine::NavMesh::AllAreas);
    const Engine::Vector3 nA = hitA.normal, nB = hitB.normal;
    // A dot product above 0.95 means normals less than about 18 degrees apart, as along one
    // straight edge; the destination already set is then kept.
    if (glm::dot(nA, nB) > 0.95f) return;
    const Engine::Vector3 chosen = glm::dot(dir, nA) > glm::dot(dir, nB) ? nA : nB;
    agent.SetDestination(position + chosen * _minDistanceFromSeeker);
}
