/*
 * Decides for one hider whether the active seeker catches it, and carries out the change between
 * free and caught. Frame passes the result of CatchTest to SetCaught, which acts only when the
 * state differs. CatchTest and CatchableBy share the geometry in InReach and differ in how they
 * treat a hider already caught and the seeker's state.
 */
#include "game/Hider.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Renderer.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"

void Hider::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_cage", _cage);
    v.Field("_caughtEffect", _caughtEffect);
    v.Field("_seekerConeVisionRadius", _seekerConeVisionRadius);
    v.Field("_seekerInnerRadius", _seekerInnerRadius);
    v.Field("_renderer", _renderer);
    v.Field("_color", _color);
    v.Field("_diffuseTransparent", _diffuseTransparent);
    v.Field("_diffuse", _diffuse);
}

void Hider::Created() {
    _grassDetector.Reset(GetComponent<::GrassDetector>());
    if (Engine::SceneObject* cage = _cage.Get()) cage->SetActive(false);
    ApplyColor();
}

void Hider::ApplyColor() {
    Engine::Renderer* renderer = _renderer.Get();
    if (!renderer) return;
    if (!_block) _block = std::make_unique<Engine::PropertyBlock>();
    // The renderer's present block is read first, so that writing the colour keeps the other
    // properties set on it.
    renderer->GetPropertyBlock(*_block);
    _block->SetColor(Engine::ShaderIds::Color(), _color);
    renderer->SetPropertyBlock(*_block);
}

void Hider::InitAppearance(bool playerIsSeeking) {
    if (Engine::Renderer* renderer = _renderer.Get())
        renderer->SetMaterial(playerIsSeeking ? _diffuseTransparent : _diffuse);
    ApplyColor();
}

void Hider::Frame() {
    if (const Seeker* seeker = Seeker::Active()) SetCaught(CatchTest(*seeker));
}

bool Hider::CatchTest(const Seeker& seeker) const {
    // A caught hider stays caught however far the seeker goes; without this, Frame would free it
    // as soon as it was out of reach. Release comes from a SetCaught(false) call elsewhere.
    if (_caught) return true;
    if (const ::GrassDetector* detector = _grassDetector.Get(); detector && detector->InGrass()) return false;
    if (seeker.State() != SeekerState::Seeking) return false;
    return InReach(seeker);
}

bool Hider::CatchableBy(const Seeker& seeker) const {
    if (_caught) return false;
    if (const ::GrassDetector* detector = _grassDetector.Get(); detector && detector->InGrass()) return false;
    return InReach(seeker);
}

bool Hider::InReach(const Seeker& seeker) const {
    const Engine::Vector3 seekerPosition = seeker.GetTransform().Position();
    const Engine::Vector3 d = GetTransform().Position() - seekerPosition;
    const float sqrDistance = Engine::Math::SqrMagnitude(d);
    // Squared lengths avoid a root. With the default radii 3 and 2 the limits are 9 and 4: a hider
    // 2.5 away gives 6.25, so the cone and the line decide.
    if (sqrDistance > _seekerConeVisionRadius * _seekerConeVisionRadius) return false;
    if (sqrDistance < _seekerInnerRadius * _seekerInnerRadius) return true;
    const Engine::Vector3 forward = Engine::Math::Normalize(seeker.Forward());
    // Rounding can push the product just past 1, where acos gives NaN; NaN fails the >= test below
    // and would pass as inside the cone.
    const float cosine = Engine::Math::Clamp(glm::dot(forward, Engine::Math::Normalize(d)), -1.0f, 1.0f);
    if (std::acos(cosine) * Engine::Math::Rad2Deg >= kConeHalfAngle) return false;
    Engine::NavMeshHit hit;
    // A hit means that something interrupts the line across the mesh, so reach is the negation.
    return !Engine::NavMesh::Raycast(seekerPosition, GetTransform().Position(), hit,
                                     Engine::NavMesh::AllAreas);
}

void Hider::SetCaught(bool caught) {
    if (caught != _caught) {
        if (::GrassDetector* detector = _grassDetector.Get()) detector->SetEnabled(!caught);
        // Played on both changes, on being caught and on being freed.
        if (Engine::ParticleEffect* effect = _caughtEffect.Get()) effect->Play();
        if (Engine::SceneObject* cage = _cage.Get()) cage->SetActive(caught);
    }
    _caught = caught;
}
