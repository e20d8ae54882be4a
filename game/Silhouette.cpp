#include "game/Silhouette.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

void Silhouette::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_renderer", _renderer);
    v.Field("_height", _height);
    v.Field("_reach", _reach);
}

void Silhouette::LateFrame() {
    Engine::Renderer* renderer = _renderer.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!renderer || !camera) return;
    // The silhouette only shows on the screen: a run that draws none casts no rays for it.
    const Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime && !runtime->MayDrawScreen()) return;
    const Engine::Vector3 eye = camera->GetTransform().Position();
    const Engine::Vector3 middle = GetTransform().Position() + Engine::Vector3{0, _height, 0};
    // Hidden, in part or in whole, when a line to its top, middle or bottom is cut by
    // something not its own.
    _hidden = false;
    for (const float along : {_reach, 0.0f, -_reach}) {
        const Engine::Vector3 toPoint = middle + Engine::Vector3{0, along, 0} - eye;
        const float distance = Engine::Math::Magnitude(toPoint);
        Engine::RaycastHit hit;
        if (distance > 0.1f && Engine::Physics::Raycast(eye, toPoint / distance, hit, distance - 0.05f) &&
            hit.collider && !hit.collider->GetTransform().IsChildOf(GetTransform())) {
            _hidden = true;
            break;
        }
    }
    renderer->SetEnabled(_hidden);
}
