/*
 * Where the shared material has the alpha property, steps an alpha toward 0 in grass or 1 outside
 * it each frame and hands it to the renderer, which is switched off at 0. Created looks up the
 * detector that Frame asks, so it has to run first.
 */
#include "game/grass/HiderTransparency.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/grass/GrassDetector.h"

HiderTransparency::HiderTransparency() : _alphaID(Engine::Shader::PropertyToID("_Alpha")) {}

void HiderTransparency::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_renderer", _renderer);
    v.Field("_alphaTransitionSpeed", _alphaTransitionSpeed);
}

void HiderTransparency::Created() {
    _grassDetector.Reset(GetComponent<GrassDetector>());
}

void HiderTransparency::Frame() {
    Engine::Renderer* renderer = _renderer.Get();
    if (!renderer) throw std::logic_error("HiderTransparency: _renderer is not set");
    const auto& material = renderer->SharedMaterial();
    if (!material || !material->HasProperty(_alphaID)) return;
    const GrassDetector* detector = _grassDetector.Get();
    if (!detector) throw std::logic_error("HiderTransparency: no GrassDetector on this object");

    _targetAlpha = detector->InGrass() ? 0.0f : 1.0f;
    // The step scales with the frame time: at 10 per second and a 0.016 s frame it is 0.16, so a
    // full fade takes about 0.1 s.
    _currentAlpha = Engine::Math::MoveTowards(_currentAlpha, _targetAlpha,
                                              _alphaTransitionSpeed * Engine::Time::DeltaTime());
    if (_currentAlpha <= 0) {
        renderer->SetEnabled(false);
        return;
    }
    // Needed after a full fade, which left the renderer switched off.
    renderer->SetEnabled(true);
    renderer->SetBlockFloat(_alphaID, _currentAlpha);
}
