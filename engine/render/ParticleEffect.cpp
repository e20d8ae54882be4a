/*
 * Simulates bursts of particles on the CPU and draws them as one mesh of camera-facing quads. Play
 * adds particles in world space, Frame moves and ages them and drops the expired ones, and Render
 * rebuilds the shared quad mesh from those left. Because positions are in world space, particles
 * already thrown don't follow the object when it moves.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"

namespace Engine {

ParticleEffect::ParticleEffect() {
    SetMaterial(std::make_shared<Engine::Material>("Unlit/Transparent"));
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

// The top 24 bits divided by 2^24 fit a float exactly, so the result reaches 0 but stays below 1.
// The seed must not be 0, since the shifts would then give 0 for ever; a non-zero seed stays
// non-zero.
float ParticleEffect::Next() {
    // xorshift32: cheap, and private to the effect.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Play() {
    // Particles still in flight are kept, so a second call adds its burst to the first.
    ++_plays;
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < _burstCount; ++i) {
        // The upward part lies between 0.3 and 1, and the sideways part shrinks as it grows: 0.85
        // at 0.3, 0.5 at 1. Directions thus always climb, from about 19 to 63 degrees above the
        // horizontal.
        const float a = Next() * 2 * Math::Pi, up = 0.3f + Next() * 0.7f;
        const Vector3 dir =
            glm::normalize(Vector3(std::cos(a) * (1 - up * 0.5f), up, std::sin(a) * (1 - up * 0.5f)));
        _particles.push_back({origin, dir * _speed * (0.5f + Next() * 0.5f), 0});
    }
}

void ParticleEffect::Frame() {
    const float dt = Time::DeltaTime();
    for (Particle& p : _particles) {
        // Velocity changes before position, so this frame's gravity already counts in the move.
        p.velocity.y += _gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(_particles, [&](const Particle& p) { return p.age >= _lifetime; });
}

Bounds ParticleEffect::WorldBounds() const {
    // Starting at the object's position gives a valid box even with no particles.
    Bounds b{GetTransform().Position(), Vector3(0)};
    for (const Particle& p : _particles) b.Encapsulate(p.position);
    return b;
}

void ParticleEffect::Render(GraphicsDevice& device, const Camera& camera) {
    if (_particles.empty() || !Material()) return;
    const Quaternion facing = camera.GetTransform().Rotation();
    const Vector3 right = facing * Vectors::Right * (_size * 0.5f),
                  up = facing * Vectors::Up * (_size * 0.5f);
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    for (const Particle& p : _particles) {
        // A lifetime of zero or less counts as fully aged, which avoids dividing by zero.
        const float t = _lifetime > 0 ? std::clamp(p.age / _lifetime, 0.0f, 1.0f) : 1;
        const Color c = _startColor + (_endColor - _startColor) * t;
        // Index of this quad's first corner: the third particle starts at 8 and uses 8, 9, 10 and
        // 8, 10, 11.
        const auto b = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {p.position - right - up, p.position - right + up,
                                         p.position + right + up, p.position + right - up});
        colors.insert(colors.end(), {c, c, c, c});
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    _quads->Clear();
    // Vertices must go in before colours and indices, because those setters check against the
    // vertex count.
    _quads->SetVertices(std::move(vertices));
    _quads->SetColors(std::move(colors));
    _quads->SetTriangles(std::move(indices));
    // The identity matrix is right here because the corners are already in world space.
    device.DrawMesh(*_quads, Matrix4x4(1.0f), *Material(),
                    HasPropertyBlock() ? &CurrentPropertyBlock() : nullptr);
}

}  // namespace Engine
