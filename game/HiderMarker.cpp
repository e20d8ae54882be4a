#include "game/HiderMarker.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"

void HiderMarker::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_body", _body);
    v.Field("_ring", _ring);
    v.Field("_shadowColor", _shadowColor);
    v.Field("_catchableColor", _catchableColor);
    v.Field("_catchableTint", _catchableTint);
    v.Field("_catchableTintShare", _catchableTintShare);
    v.Field("_grassDimming", _grassDimming);
    v.Field("_grassShadowAlpha", _grassShadowAlpha);
    v.Field("_catchableScale", _catchableScale);
}

void HiderMarker::Created() {
    _hider.Reset(GetComponent<Hider>());
    if (Engine::Renderer* ring = _ring.Get()) _ringScale = ring->GetTransform().LocalScale();
}

HiderMarker::Look HiderMarker::Current() const {
    const Hider* hider = _hider.Get();
    if (!hider) return Look::Exposed;
    if (hider->Caught()) return Look::Caught;
    const GrassDetector* detector = hider->GrassDetector();
    if (detector && detector->InGrass()) return Look::InGrass;
    // Only while a seeker counts or hunts: its reach is drawn then.
    const Seeker* seeker = Seeker::Active();
    if (seeker && seeker->State() != SeekerState::Idle && seeker->Object().ActiveInHierarchy() &&
        hider->CatchableBy(*seeker))
        return Look::Catchable;
    return Look::Exposed;
}

void HiderMarker::Paint(Engine::Renderer& renderer, Engine::PropertyBlock& block, Engine::Color color) {
    renderer.GetPropertyBlock(block);
    block.SetColor(Engine::ShaderIds::Color(), color);
    renderer.SetPropertyBlock(block);
}

void HiderMarker::LateFrame() {
    const Hider* hider = _hider.Get();
    if (!hider) return;
    // The marks only show on the screen: a run that draws none asks the rule nothing for them.
    const Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime && !runtime->MayDrawScreen()) return;
    _shown = Current();
    // The see-through body of the seeker role fades in grass by itself, and there the disc must
    // not give the hider away.
    Engine::Renderer* body = _body.Get();
    const auto* material = body ? body->SharedMaterial().get() : nullptr;
    const bool fades = material && material->HasProperty(Engine::ShaderIds::Alpha());

    if (body) {
        Engine::Color color = hider->BodyColor();
        if (_shown == Look::Catchable) {
            color = Engine::Math::Lerp(color, _catchableTint, _catchableTintShare);
        } else if (_shown == Look::InGrass && !fades) {
            color = Engine::Color(color.r * _grassDimming, color.g * _grassDimming, color.b * _grassDimming,
                                  color.a);
        }
        Paint(*body, _bodyBlock, color);
    }

    if (Engine::Renderer* ring = _ring.Get()) {
        // Where the seeker must not learn of a hider in grass, the disc goes with the body.
        const bool shown = _shown != Look::Caught && !(_shown == Look::InGrass && fades);
        ring->SetEnabled(shown);
        if (!shown) return;
        Engine::Color color = _shadowColor;
        if (_shown == Look::Catchable) color = _catchableColor;
        if (_shown == Look::InGrass) color.a = _grassShadowAlpha;
        Paint(*ring, _ringBlock, color);
        const float scale = _shown == Look::Catchable ? _catchableScale : 1.0f;
        ring->GetTransform().SetLocalScale({_ringScale.x * scale, _ringScale.y * scale, _ringScale.z});
    }
}
