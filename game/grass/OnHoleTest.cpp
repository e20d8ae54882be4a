/*
 * Polls GrassManager::InGrass on a timer and keeps the last answer for the debug sphere, whose
 * colour can therefore lag behind a moving object.
 */
#include "game/grass/OnHoleTest.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "game/grass/GrassManager.h"

void OnHoleTest::VisitFields(Engine::FieldVisitor& v) {
    v.Field("grassManager", _grassManager);
    v.Field("maxWait", _maxWait);
}

void OnHoleTest::Created() {
    // The random head start spreads several probes' read-backs over different frames. With the
    // default wait, the first check comes 0.25 to 0.75 s in.
    _timePassed = Engine::Random::Range(-0.5f, 0.0f);
}

void OnHoleTest::Frame() {
    _timePassed += Engine::Time::DeltaTime();
    if (_timePassed < _maxWait) return;
    GrassManager* manager = _grassManager.Get();
    if (!manager) throw std::logic_error("OnHoleTest: grassManager is not set");
    _onHole = manager->InGrass(GetTransform().Position());
    _timePassed = 0;
}

void OnHoleTest::DrawGizmos() {
    Engine::Gizmos::SetColor(_onHole ? Engine::Colors::Blue : Engine::Colors::Red);
    Engine::Gizmos::DrawSphere(GetTransform().Position(), 0.5f);
}
