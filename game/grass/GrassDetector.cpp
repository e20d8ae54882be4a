/*
 * Adds up frame time and, when the wait is over, asks the manager about the object's position.
 * Only an answer that differs from the stored one is saved and announced.
 */
#include "game/grass/GrassDetector.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/grass/GrassManager.h"

void GrassDetector::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_grassManager", _grassManager);
    v.Field("_holeCheckMaxWait", _holeCheckMaxWait);
}

void GrassDetector::Created() {
    // A random phase spreads the read-backs of many detectors over different frames.
    _holeCheckSecondsPassed = Engine::Random::Range(-0.5f, 0.0f);
}

void GrassDetector::Frame() {
    _holeCheckSecondsPassed += Engine::Time::DeltaTime();
    if (_holeCheckSecondsPassed >= _holeCheckMaxWait) {
        Check();
        // Starts from zero instead of keeping the excess, so a one-second frame causes one check,
        // not five.
        _holeCheckSecondsPassed = 0;
    }
}

void GrassDetector::Check() {
    GrassManager* manager = _grassManager.Get();
    if (!manager) throw std::logic_error("GrassDetector: _grassManager is not set");
    const bool inGrass = manager->InGrass(GetTransform().Position());
    if (inGrass == _inGrass) return;
    _inGrass = inGrass;
    _onStateChanged.Invoke();
}
