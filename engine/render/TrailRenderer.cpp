/*
 * Lays timed points as its object moves and turns them into a ribbon facing the camera when drawn.
 * LateFrame drops expired points from the front and appends new ones at the back, so the queue
 * runs from oldest to newest. Render rebuilds the shared mesh from that queue for the camera it is
 * given, in world space, hence the identity matrix.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"

namespace Engine {

TrailRenderer::TrailRenderer() {
    SetMaterial(std::make_shared<Engine::Material>("Unlit/Transparent"));
}

void TrailRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("_time", _time);
    v.Field("_emitting", _emitting);
    v.Field("_width", _width);
    v.Field("_minVertexDistance", _minVertexDistance);
    v.Field("_startColor", _startColor);
}

void TrailRenderer::LateFrame() {
    // Points share one lifetime and lie in order of birth, so expiry can stop at the first live
    // one.
    const float now = Time::TimeSinceStart();
    while (!_points.empty() && now - _points.front().born >= _time) _points.pop_front();
    if (!_emitting) return;
    const Vector3 p = GetTransform().Position();
    if (_points.empty() || glm::distance(_points.back().position, p) >= _minVertexDistance)
        _points.push_back({p, now});
}

Bounds TrailRenderer::WorldBounds() const {
    if (_points.empty()) return Renderer::WorldBounds();
    Bounds b{_points.front().position, Vector3(0)};
    for (const Point& p : _points) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::Render(GraphicsDevice& device, const Camera& camera) {
    if (_points.size() < 2 || !Material()) return;
    const float now = Time::TimeSinceStart();
    const Vector3 eye = camera.GetTransform().Position();
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < _points.size(); ++i) {
        const Vector3 p = _points[i].position;
        // Runs from the previous point to the next; at either end the point itself replaces the
        // missing neighbour.
        const Vector3 along =
            _points[std::min(i + 1, _points.size() - 1)].position - _points[i ? i - 1 : 0].position;
        Vector3 side = glm::cross(along, eye - p);
        const float len = glm::length(side);
        // The cross product vanishes when the trail heads straight at the eye, so the ribbon
        // narrows to nothing there instead of dividing by zero.
        side = len > 1e-6f ? side / len * (_width * 0.5f) : Vector3(0);
        // With a lifetime of 5, a point 2 seconds old keeps 0.6 of its alpha.
        const float life = _time > 0 ? std::clamp(1 - (now - _points[i].born) / _time, 0.0f, 1.0f) : 0;
        const Color c(Vector3(_startColor), _startColor.a * life);
        vertices.push_back(p - side);
        vertices.push_back(p + side);
        colors.push_back(c);
        colors.push_back(c);
        if (i > 0) {
            // Point i owns vertices 2i and 2i + 1, so i = 1 joins triangles 0, 1, 2 and 2, 1, 3.
            const auto b = static_cast<uint32_t>(2 * i);
            indices.insert(indices.end(), {b - 2, b - 1, b, b, b - 1, b + 1});
        }
    }
    _ribbon->Clear();
    _ribbon->SetVertices(std::move(vertices));
    _ribbon->SetColors(std::move(colors));
    _ribbon->SetTriangles(std::move(indices));
    device.DrawMesh(*_ribbon, Matrix4x4(1.0f), *Material(),
                    HasPropertyBlock() ? &CurrentPropertyBlock() : nullptr);
}

}  // namespace Engine
