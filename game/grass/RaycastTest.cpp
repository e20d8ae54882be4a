/*
 * Casts a navigation-mesh ray every frame and keeps the result in _hit, which the debug drawing
 * and callers of Hit then read.
 */
#include "game/grass/RaycastTest.h"

#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"

void RaycastTest::VisitFields(Engine::FieldVisitor& v) {
    v.Field("ray", _ray);
    v.Field("areaMask", _areaMask);
}

void RaycastTest::Frame() {
    const Engine::Vector3 from = GetTransform().Position();
    // The offset is added in world axes, so turning the object does not turn the ray.
    Engine::NavMesh::Raycast(from, from + _ray, _hit, _areaMask);
}

void RaycastTest::DrawGizmos() {
    using Engine::Gizmos;
    const Engine::Vector3 from = GetTransform().Position();
    const Engine::Vector3 to = from + _ray;
    Gizmos::SetColor(Engine::Colors::Green);
    Gizmos::DrawSphere(from, 0.1f);
    Gizmos::DrawSphere(to, 0.1f);
    Gizmos::DrawLine(from, to);
    // The ray is drawn either way; the contact point and its two-unit normal need a hit.
    if (!_hit.hit) return;
    const Engine::Vector3 normalEnd = _hit.position + _hit.normal * 2.0f;
    Gizmos::SetColor(Engine::Colors::Red);
    Gizmos::DrawSphere(_hit.position, 0.15f);
    Gizmos::SetColor(Engine::Colors::Yellow);
    Gizmos::DrawLine(_hit.position, normalEnd);
    Gizmos::DrawSphere(normalEnd, 0.15f);
}
