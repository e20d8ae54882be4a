#pragma once
// ParticleEffect: Play() throws a short burst of small camera-facing particles from the
// object's position; they fly out, fall and fade over their lifetime. A burst does not draw
// from the game's shared random generator, so effects leave seeded runs unchanged.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class ParticleEffect final : public Renderer {
public:
    ParticleEffect();
    void VisitFields(FieldVisitor& v) override;

    void Play();
    void Stop() { _particles.clear(); }
    bool IsPlaying() const { return !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    int PlayCount() const { return _plays; }

    Bounds WorldBounds() const override;
    void Render(GraphicsDevice& device, const Camera& camera) override;

protected:
    void Frame() override;

private:
    struct Particle {
        Vector3 position, velocity;
        float age;
    };
    float Next();  // 0..1

    int _burstCount = 24;
    float _lifetime = 0.6f;
    float _speed = 3;
    float _size = 0.15f;
    float _gravity = -6;
    Color _startColor{1, 0.9f, 0.3f, 1};
    Color _endColor{1, 0.3f, 0.1f, 0};
    std::vector<Particle> _particles;
    uint32_t _seed = 0x9E3779B9u;
    int _plays = 0;
    std::shared_ptr<Mesh> _quads = std::make_shared<Mesh>("Particles");
};

}  // namespace Engine
