#pragma once
// Lets the hider's trail emit in bursts: on for a while, off for a while, over and over, with
// a fresh burst whenever the hider enters grass.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"
#include "game/grass/GrassDetector.h"

class HiderTrail : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

private:
    void OnDetectorChanged();

    Engine::Ref<GrassDetector> _detector;
    float _maxActiveSeconds = 1;    // length of an emitting phase
    float _maxInactiveSeconds = 2;  // length of a silent phase
    float _trailTime = 1;           // lifetime of the trail's points
    Engine::Ref<Engine::TrailRenderer> _trail;
    float _secondsPassed = 0;
    bool _active = false;
    Engine::Ref<GrassDetector> _subscribedTo;
};
