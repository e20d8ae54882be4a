/*
 * Switches a trail's emission on and off with a two-phase timer. Frame counts the seconds of the
 * running phase, and a notice from the detector can cut in and start a new emitting phase; both
 * paths share _active and _secondsPassed. Created subscribes to the detector and Destroyed takes
 * that subscription back.
 */
#include "game/grass/HiderTrail.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"
#include "game/grass/GrassDetector.h"

void HiderTrail::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_detector", _detector);
    v.Field("_maxActiveSeconds", _maxActiveSeconds);
    v.Field("_maxInactiveSeconds", _maxInactiveSeconds);
    v.Field("_trailTime", _trailTime);
}

void HiderTrail::Created() {
    _trail.Reset(GetComponent<Engine::TrailRenderer>());
    if (!_trail) throw std::logic_error("HiderTrail: no TrailRenderer on this object");
    _trail->SetTime(_trailTime);
    GrassDetector* detector = _detector.Get();
    if (!detector) throw std::logic_error("HiderTrail: _detector is not set");
    detector->OnStateChanged().Add(this, &HiderTrail::OnDetectorChanged);
    // Kept apart from _detector, so Destroyed unsubscribes from the detector that was really
    // subscribed to.
    _subscribedTo.Reset(detector);
}

void HiderTrail::Destroyed() {
    // The detector may live on another object that outlives this one.
    if (GrassDetector* detector = _subscribedTo.Get())
        detector->OnStateChanged().Remove(this, &HiderTrail::OnDetectorChanged);
}

void HiderTrail::OnDetectorChanged() {
    // A notice that comes while the detector is out of grass leaves the running phase and its
    // timer alone.
    if (!_detector || !_detector->InGrass()) return;
    _secondsPassed = 0;
    if (_trail) _trail->SetEmitting(true);
    _active = true;
}

void HiderTrail::Frame() {
    _secondsPassed += Engine::Time::DeltaTime();
    if (_active && _secondsPassed >= _maxActiveSeconds) {
        if (_trail) _trail->SetEmitting(false);
        _active = false;
        _secondsPassed = 0;
    }
    if (!_active && _secondsPassed >= _maxInactiveSeconds) {
        if (_trail) _trail->SetEmitting(true);
        _active = true;
        _secondsPassed = 0;
    }
}
