/*
 * Computes the seeker's catch area as a closed outline on the ground and turns it into a fill mesh
 * and an outline mesh. LateFrame only records the active seeker's pose and marks the drawing
 * stale. The costly work waits for Build, which ReachRenderer::Render, Outline and Contains call
 * before they use the result; the first call after a change does the rebuild and later ones return
 * at once. Rebuild casts the cone's rays, closes the shape around the back, then fills both meshes
 * from that same outline, so what is drawn and what Contains tests agree.
 */
#include "game/SeekerReach.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/Hider.h"
#include "game/Seeker.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

// World z becomes the y of the flat vector, so angles here run from +x toward +z.
Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

Vector2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

Engine::Color Faded(Engine::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// A ribbon along a closed outline, centred on it: two vertices per point, offset along the
// corner's mitre (bounded, so a sharp corner does not spike).
void AddRibbon(const std::vector<Vector2>& outline, float width, float y, Engine::Color color,
               std::vector<Vector3>& vertices, std::vector<Engine::Color>& colors,
               std::vector<uint32_t>& indices) {
    const size_t n = outline.size();
    // Indices start after the vertices already present, which lets two ribbons share one mesh:
    // after a 4-point ribbon the next starts at 8.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n =
        // 4, point 0 has point 3 before it.
        const Vector2 prev = outline[(i + n - 1) % n], here = outline[i], next = outline[(i + 1) % n];
        const Vector2 a = Engine::Math::Normalize(here - prev), b = Engine::Math::Normalize(next - here);
        const Vector2 normalA{a.y, -a.x}, normalB{b.y, -b.x};
        Vector2 mitre = Engine::Math::Normalize(normalA + normalB);
        // Where the outline doubles straight back the two normals cancel and give no usable
        // direction, so a result too short to be a unit vector is replaced by the next edge's
        // normal.
        if (glm::dot(mitre, mitre) < 0.5f) mitre = normalB;
        // A mitre must be longer than the half width for the ribbon to keep its width round a
        // corner. At a right angle the dot product is 0.707 and the scale 1.41; the floor of 0.5
        // caps it at 2.
        const float scale = std::min(2.0f, 1.0f / std::max(0.5f, glm::dot(mitre, normalB)));
        const Vector2 offset = mitre * (width * 0.5f * scale);
        vertices.push_back({here.x - offset.x, y, here.y - offset.y});
        vertices.push_back({here.x + offset.x, y, here.y + offset.y});
        colors.push_back(color);
        colors.push_back(color);
    }
    for (size_t i = 0; i < n; ++i) {
        const auto j = static_cast<uint32_t>((i + 1) % n);
        // Point i owns vertices 2i and 2i + 1 past the base, so a and b are this point's pair and
        // c and d the next one's. The modulo joins the last point to the first.
        const uint32_t a = base + 2 * static_cast<uint32_t>(i), b = a + 1, c = base + 2 * j, d = c + 1;
        indices.insert(indices.end(), {a, b, c, b, d, c});
    }
}

}  // namespace

void ReachRenderer::VisitFields(Engine::FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("_reach", _reach);
}

Engine::Bounds ReachRenderer::WorldBounds() const {
    const SeekerReach* reach = _reach.Get();
    // Taken from the reach, not from the mesh: the mesh is rebuilt only on drawing, so its own
    // bounds may still describe the seeker's previous place.
    return reach ? reach->Bounds() : Renderer::WorldBounds();
}

void ReachRenderer::Render(Engine::GraphicsDevice& device, const Engine::Camera&) {
    // Fill and outline both ask, but one rebuild fills both meshes, so the second renderer finds
    // nothing stale.
    if (SeekerReach* reach = _reach.Get()) reach->Build();
    if (_mesh->VertexCount() == 0 || !Material()) return;
    // The vertices are already in world coordinates, hence the identity matrix; the object's own
    // transform plays no part.
    device.DrawMesh(*_mesh, Engine::Matrix4x4(1.0f), *Material(),
                    HasPropertyBlock() ? &CurrentPropertyBlock() : nullptr);
}

void SeekerReach::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_fillRenderer", _fillRenderer);
    v.Field("_outlineRenderer", _outlineRenderer);
    v.Field("_rule", _rule);
    v.Field("_height", _height);
    v.Field("_outlineWidth", _outlineWidth);
    v.Field("_coneStepDegrees", _coneStepDegrees);
    v.Field("_circleStepDegrees", _circleStepDegrees);
    v.Field("_fillColor", _fillColor);
    v.Field("_edgeDark", _edgeDark);
    v.Field("_edgeLight", _edgeLight);
    v.Field("_countingAlpha", _countingAlpha);
}

void SeekerReach::Created() {
    // Rebuild divides by both steps, so they must stay above zero; the lower limits also bound the
    // number of rays and points. An authored step of 0 becomes 0.25 degrees here.
    _coneStepDegrees = std::clamp(_coneStepDegrees, 0.25f, 10.0f);
    _circleStepDegrees = std::clamp(_circleStepDegrees, 1.0f, 30.0f);
    _outlineWidth = std::max(0.0f, _outlineWidth);
}

float SeekerReach::InnerRadius() const {
    const Hider* rule = _rule.Get();
    return rule ? rule->SeekerInnerRadius() : 2.0f;
}

float SeekerReach::VisionRadius() const {
    const Hider* rule = _rule.Get();
    // Never less than the inner radius, so the cone cannot end inside the circle.
    return std::max(InnerRadius(), rule ? rule->SeekerConeVisionRadius() : 3.0f);
}

Engine::Bounds SeekerReach::Bounds() const {
    // The whole width is added because a mitre at its cap of 2 reaches that far out: 0.16 * 0.5 *
    // 2 = 0.16.
    const float r = VisionRadius() + _outlineWidth;
    return {_drawnAt + Vector3(0, _height, 0), {r, 0.1f, r}};
}

const std::vector<Vector2>& SeekerReach::Outline() {
    // The reference is to the member itself, so its contents change with the next rebuild or when
    // the reach hides.
    Build();
    return _outline;
}

bool SeekerReach::Contains(Vector2 point) {
    Build();
    // The outline is a star around the seeker: even-odd crossing test.
    bool inside = false;
    // j trails i by one and starts at the last point, which includes the closing edge. With an
    // empty outline its start value wraps, but the loop body never runs and the answer is false.
    for (size_t i = 0, j = _outline.size() - 1; i < _outline.size(); j = i++) {
        const Vector2 a = _outline[i], b = _outline[j];
        // The first test passes only when the ends lie on different sides of the point's y, which
        // also rules out a zero divisor. For the point (0, 0), an edge from (1, -1) to (1, 1)
        // crosses at x = 1, to its right, and flips the result.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void SeekerReach::LateFrame() {
    Seeker* seeker = Seeker::Active();
    if (!seeker || seeker->State() == SeekerState::Idle || !seeker->Object().ActiveInHierarchy()) {
        Hide();
        return;
    }
    const Vector3 at = seeker->GetTransform().Position();
    const Vector3 facing = seeker->Forward();
    const bool counting = seeker->State() == SeekerState::Counting;
    if (!_showing) {
        _showing = true;
        if (auto* fill = _fillRenderer.Get()) fill->SetEnabled(true);
        if (auto* outline = _outlineRenderer.Get()) outline->SetEnabled(true);
    }
    // The thresholds are squared lengths: 1e-6 means 0.001 units. The comparison is with the
    // recorded pose, not the last frame's, so a slow creep still adds up to a redraw. While a
    // drawing is pending the pose is refreshed every frame, so Build works from the newest one.
    if (_stale || seeker != _seeker.Get() || counting != _drawnCounting ||
        Engine::Math::SqrMagnitude(at - _drawnAt) >= 1e-6f ||
        Engine::Math::SqrMagnitude(facing - _drawnFacing) >= 1e-6f) {
        _seeker.Reset(seeker);
        _drawnAt = at;
        _drawnFacing = facing;
        _drawnCounting = counting;
        _stale = true;
    }
}

void SeekerReach::Build() {
    if (!_stale) return;
    _stale = false;
    Rebuild();
}

void SeekerReach::Hide() {
    // Drops a pending rebuild, so a later Build cannot refill the outline of a hidden reach.
    _stale = false;
    if (!_showing) return;
    _showing = false;
    _outline.clear();
    if (auto* fill = _fillRenderer.Get()) fill->SetEnabled(false);
    if (auto* outline = _outlineRenderer.Get()) outline->SetEnabled(false);
}

void SeekerReach::Rebuild() {
    const float inner = InnerRadius();
    const float vision = VisionRadius();
    const Vector3 at = _drawnAt;
    _center = Flat(at);
    Vector2 forward = Flat(_drawnFacing);
    // A seeker facing straight up or down has no heading on the ground; +z stands in for it.
    if (glm::dot(forward, forward) < 1e-8f) forward = {0, 1};
    const float heading = std::atan2(forward.y, forward.x);
    const float half = Hider::kConeHalfAngle * Engine::Math::Deg2Rad;

    _outline.clear();
    // The cone, ray by ray, from one edge to the other: each ray stops where the line over the
    // navigation mesh is blocked, and never short of the inner circle (caught there anyway).
    const int rays = std::max(2, static_cast<int>(std::ceil(2 * Hider::kConeHalfAngle / _coneStepDegrees)));
    // The bound is inclusive so that both edges get a ray: a half angle of 45 degrees at a 1.5
    // degree step would make 60 steps and 61 rays.
    for (int i = 0; i <= rays; ++i) {
        // A hair inside the edges: the rule leaves the edge angle itself out of the cone.
        const float angle = heading - half * 0.999f + 2 * half * 0.999f * static_cast<float>(i) / rays;
        const Vector2 dir = Direction(angle);
        // The full radius holds unless the ray is blocked. With a vision radius of 3 and an inner
        // one of 2, a block at 2.4 gives 2.4 and a block at 0.5 gives 2.
        float reach = vision;
        Engine::NavMeshHit hit;
        const Vector3 to = at + Vector3(dir.x, 0, dir.y) * vision;
        if (Engine::NavMesh::Raycast(at, to, hit, Engine::NavMesh::AllAreas) && hit.hit)
            reach = std::clamp(Engine::Math::Distance(Flat(hit.position), _center), 0.0f, vision);
        reach = std::max(reach, inner);
        // The cone's side starts on the inner circle at the exact edge angle, so the outline steps
        // straight out from the circle; the last ray gets the matching point after it.
        if (i == 0) _outline.push_back(_center + Direction(heading - half) * inner);
        _outline.push_back(_center + dir * reach);
        if (i == rays) _outline.push_back(_center + Direction(heading + half) * inner);
    }
    // Round the back along the inner circle.
    const float back = 2 * Engine::Math::Pi - 2 * half;
    const int arcs =
        std::max(3, static_cast<int>(std::ceil(back * Engine::Math::Rad2Deg / _circleStepDegrees)));
    // Both ends of the arc are already in the outline as the cone's corner points, so they are
    // skipped here. A back of 270 degrees at a 6 degree step gives 45 arcs and 44 new points.
    for (int i = 1; i < arcs; ++i)
        _outline.push_back(_center + Direction(heading + half + back * static_cast<float>(i) / arcs) * inner);

    const float alpha = _drawnCounting ? _countingAlpha : 1.0f;
    // Either renderer may be absent; the outline above is made regardless, so Contains works
    // without them.
    if (auto* fillRenderer = _fillRenderer.Get()) {
        Engine::Mesh& mesh = fillRenderer->Mesh();
        std::vector<Vector3> vertices{{_center.x, at.y + _height, _center.y}};
        std::vector<Engine::Color> colors{Faded(_fillColor, alpha)};
        std::vector<uint32_t> indices;
        for (const Vector2 p : _outline) {
            vertices.push_back({p.x, at.y + _height, p.y});
            colors.push_back(Faded(_fillColor, alpha));
        }
        const auto n = static_cast<uint32_t>(_outline.size());
        // A fan from the centre, vertex 0, covers the shape because the outline is a star around
        // it. Outline point i is vertex i + 1, and the modulo closes the fan: with 4 points the
        // last triangle is 0, 4, 1.
        for (uint32_t i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
        mesh.SetVertices(std::move(vertices));
        mesh.SetColors(std::move(colors));
        mesh.SetTriangles(std::move(indices));
        mesh.RecalculateBounds();
    }
    if (auto* outlineRenderer = _outlineRenderer.Get()) {
        Engine::Mesh& mesh = outlineRenderer->Mesh();
        std::vector<Vector3> vertices;
        std::vector<Engine::Color> colors;
        std::vector<uint32_t> indices;
        // Dark under light: one of the two stands out on any ground.
        AddRibbon(_outline, _outlineWidth, at.y + _height, Faded(_edgeDark, alpha), vertices, colors,
                  indices);
        // Appended second so its triangles follow the dark ones in the same mesh. At a width of
        // 0.16 the light band is 0.072 wide and leaves 0.044 of dark on either side.
        AddRibbon(_outline, _outlineWidth * 0.45f, at.y + _height, Faded(_edgeLight, alpha), vertices, colors,
                  indices);
        mesh.SetVertices(std::move(vertices));
        mesh.SetColors(std::move(colors));
        mesh.SetTriangles(std::move(indices));
        mesh.RecalculateBounds();
    }
}
