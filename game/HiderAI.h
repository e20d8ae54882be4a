#pragma once
// Drives a bot hider through its navigation agent: it keeps the bot in a ring around the active
// seeker. Closer than the ring it flees straight away, and when an edge of the navigation mesh
// spoils the flight it probes from both sides of its body and at a corner escapes along the edge
// normal that suits the flight best; beyond the ring it walks back; inside it keeps its course.
// When the player seeks, a bot in grass runs faster. A caught bot stands still.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "engine/navigation/NavAgent.h"
#include "game/Hider.h"
#include "game/grass/GrassDetector.h"

class HiderAI : public Engine::Component {
public:
    float MinDistanceFromSeeker() const { return _minDistanceFromSeeker; }
    float MaxDistanceFromSeeker() const { return _maxDistanceFromSeeker; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    void EscapeStep(Engine::Vector3 seekerPosition);

    float _inGrassSpeed = 6;
    float _outGrassSpeed = 3;
    float _minDistanceFromSeeker = 5;
    float _maxDistanceFromSeeker = 10;
    Engine::Ref<GrassDetector> _grassDetector;
    Engine::Ref<Engine::NavAgent> _agent;
    Engine::Ref<Hider> _hider;
};
