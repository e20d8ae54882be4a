/*
 * Simulates trails and particle bursts on the CPU and draws each as one mesh that Render rebuilds
 * for the camera it is given. A trail samples its transform in LateFrame and becomes a ribbon;
 * Play adds particles, Frame moves and expires them, and Render makes each a quad. Vertices are
 * already in world space, hence the identity matrix in both draw calls. The Animator methods pose
 * a body from its stored rest pose and a running phase.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"

namespace Engine {

namespace {
std::shared_ptr<Material> BlendedMaterial() {
    // Each call makes a new material, so changing one effect's material leaves the others alone.
    return std::make_shared<Material>("Unlit/Transparent");
}
}  // namespace

TrailRenderer::TrailRenderer() {
    SetMaterial(BlendedMaterial());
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
    // Points are appended in time order, so the expired ones are all at the front. This runs
    // before the emitting check, so a trail that stops emitting still fades out.
    const float now = Time::TimeSinceStart();
    while (!_points.empty() && now - _points.front().born >= _time) _points.pop_front();
    if (!_emitting) return;
    const Vector3 p = GetTransform().Position();
    // Distance is measured from the newest kept point, not from the last frame, so slow movement
    // still adds a point once it has covered enough ground.
    if (_points.empty() || glm::distance(_points.back().position, p) >= _minVertexDistance)
        _points.push_back({p, now});
}

Bounds TrailRenderer::WorldBounds() const {
    if (_points.empty()) return Renderer::WorldBounds();
    // The box starts at a real point; starting from a default one could pull in the world origin.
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
        // The direction at a point runs from its previous to its next neighbour, which smooths
        // corners. An end point stands in for its absent neighbour: for points at x 0, 1 and 3 the
        // lengths are 1, 3 and 2.
        const Vector3 along =
            _points[std::min(i + 1, _points.size() - 1)].position - _points[i ? i - 1 : 0].position;
        // Perpendicular to both the path and the line to the eye, so the ribbon turns its width to
        // the camera.
        Vector3 side = glm::cross(along, eye - p);
        const float len = glm::length(side);
        // The cross product vanishes where the path heads straight at the eye or the neighbours
        // coincide; zero width there avoids dividing by almost nothing.
        side = len > 1e-6f ? side / len * (_width * 0.5f) : Vector3(0);
        // With a time of 2, a point born 0.5 s ago keeps 0.75 of the start alpha.
        const float life = _time > 0 ? std::clamp(1 - (now - _points[i].born) / _time, 0.0f, 1.0f) : 0;
        const Color c(Vector3(_startColor), _startColor.a * life);
        vertices.push_back(p - side);
        vertices.push_back(p + side);
        colors.push_back(c);
        colors.push_back(c);
        if (i > 0) {
            // Point i owns vertices 2i and 2i + 1. For i = 1, b is 2 and the triangles 0, 1, 2 and
            // 2, 1, 3 join the first two pairs.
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

ParticleEffect::ParticleEffect() {
    SetMaterial(BlendedMaterial());
}

void ParticleEffect::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("_burstCount", _burstCount);
    v.Field("_lifetime", _lifetime);
    v.Field("_speed", _speed);
    v.Field("_size", _size);
    v.Field("_gravity", _gravity);
    v.Field("_startColor", _startColor);
    v.Field("_endColor", _endColor);
}

// Advances the seed and returns a value from 0 up to but not including 1. The seed must not be
// zero, since the shifts would keep it there. The top 24 bits are used because a float holds them
// exactly; more could round up to 1.
float ParticleEffect::Next() {
    // xorshift32: cheap, and private to the effect.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

// Adds a burst to the particles still alive, so overlapping bursts play out together.
void ParticleEffect::Play() {
    ++_plays;
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < _burstCount; ++i) {
        // The upward part runs from 0.3 to 1 and the sideways part shrinks from 0.85 to 0.5 as it
        // grows, so every particle starts out rising.
        const float a = Next() * 2 * Math::Pi, up = 0.3f + Next() * 0.7f;
        const Vector3 dir =
            glm::normalize(Vector3(std::cos(a) * (1 - up * 0.5f), up, std::sin(a) * (1 - up * 0.5f)));
        _particles.push_back({origin, dir * _speed * (0.5f + Next() * 0.5f), 0});
    }
}

void ParticleEffect::Frame() {
    const float dt = Time::DeltaTime();
    for (Particle& p : _particles) {
        // Gravity is added to y as it stands, so a negative value pulls down. Velocity changes
        // before position, so the new speed already counts in this step.
        p.velocity.y += _gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(_particles, [&](const Particle& p) { return p.age >= _lifetime; });
}

Bounds ParticleEffect::WorldBounds() const {
    // Starting at the emitter gives an empty effect a box of zero size there.
    Bounds b{GetTransform().Position(), Vector3(0)};
    for (const Particle& p : _particles) b.Encapsulate(p.position);
    return b;
}

void ParticleEffect::Render(GraphicsDevice& device, const Camera& camera) {
    if (_particles.empty() || !Material()) return;
    // All quads share the camera's right and up axes, so they lie parallel to its view plane.
    const Quaternion facing = camera.GetTransform().Rotation();
    const Vector3 right = facing * Vectors::Right * (_size * 0.5f),
                  up = facing * Vectors::Up * (_size * 0.5f);
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    for (const Particle& p : _particles) {
        // At age 0.5 of a lifetime of 2, t is 0.25: a quarter of the way from start to end colour,
        // alpha included.
        const float t = _lifetime > 0 ? std::clamp(p.age / _lifetime, 0.0f, 1.0f) : 1;
        const Color c = _startColor + (_endColor - _startColor) * t;
        // Taken before the corners are added, so it is the index of this quad's first one: the
        // third particle gets 8 and the triangles 8, 9, 10 and 8, 10, 11.
        const auto b = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {p.position - right - up, p.position - right + up,
                                         p.position + right + up, p.position + right - up});
        colors.insert(colors.end(), {c, c, c, c});
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    _quads->Clear();
    _quads->SetVertices(std::move(vertices));
    _quads->SetColors(std::move(colors));
    _quads->SetTriangles(std::move(indices));
    device.DrawMesh(*_quads, Matrix4x4(1.0f), *Material(),
                    HasPropertyBlock() ? &CurrentPropertyBlock() : nullptr);
}

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // The cast keeps bytes above 127 from being sign-extended, so ids do not depend on whether
        // char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("_body", _body);
    v.Field("_bobHeight", _bobHeight);
    v.Field("_bobFrequency", _bobFrequency);
    v.Field("_breathAmplitude", _breathAmplitude);
    v.Field("_breathFrequency", _breathFrequency);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

void Animator::Created() {
    Transform& body = _body ? *_body : GetTransform();
    _restPosition = body.LocalPosition();
    _restScale = body.LocalScale();
}

void Animator::LateFrame() {
    static const int move = StringToHash("move"), idle = StringToHash("idle");
    Transform& body = _body ? *_body : GetTransform();
    _phase += Time::DeltaTime();
    Vector3 position = _restPosition, scale = _restScale;
    if (GetBool(move)) position.y += std::abs(std::sin(_phase * _bobFrequency)) * _bobHeight;
    // An amplitude of 0.04 moves the height between 0.96 and 1.04 of its rest scale.
    if (GetBool(idle)) scale.y *= 1 + std::sin(_phase * _breathFrequency) * _breathAmplitude;
    // The body is only written while a pose is playing, so other code may place it otherwise.
    if (GetBool(move) || GetBool(idle)) {
        body.SetLocalPosition(position);
        body.SetLocalScale(scale);
    }
}

}  // namespace Engine
