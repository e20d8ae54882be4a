/*
 * Turns accumulated trauma into a noisy local pose: Shake requests raise it up to 1, and Frame
 * poses the transform from the current value before letting it decay.
 */
#include "toolkit/shake/Shaker.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Orlemby::Shake {

namespace Math = Engine::Math;

void Shaker::Shake(bool resetTrauma) {
    if (_preset) Shake(_preset, resetTrauma);
}

void Shaker::Shake(std::shared_ptr<ShakerPreset> shakerPreset, bool resetTrauma) {
    _preset = std::move(shakerPreset);
    if (!_preset) throw std::invalid_argument("shakerPreset");
    // With a reset, trauma restarts at this preset's stress alone; otherwise requests pile up, so
    // 0.7 plus 0.5 clamps to 1.
    if (resetTrauma) _trauma = 0;
    _trauma = Math::Clamp01(_trauma + _preset->Stress());
}

void Shaker::Created() {
    _seed = Engine::Random::Value();
}

void Shaker::Frame() {
    if (!_preset) return;
    const ShakerPreset& preset = *_preset;
    // An exponent of 2 turns trauma 0.5 into strength 0.25, so the shake fades faster than the
    // trauma.
    const float strength = std::pow(_trauma, preset.TraumaExponent());
    const float time = Engine::Time::TimeSinceStart() * preset.Frequency();
    float m[6];
    // Separate noise rows keep the axes from moving in step; a sample of 0.75 becomes 0.5.
    for (int i = 0; i < 6; ++i) m[i] = Math::PerlinNoise(_seed + static_cast<float>(i), time) * 2.0f - 1.0f;

    const Engine::Vector3 translation = preset.MaximumTranslationShake() * strength;
    const Engine::Vector3 angles = preset.MaximumAngularShake() * strength;
    Engine::Transform& t = GetTransform();
    t.SetLocalPosition({translation.x * m[0], translation.y * m[1], translation.z * m[2]});
    t.SetLocalRotation(Math::Euler(angles.x * m[3], angles.y * m[4], angles.z * m[5]));

    if (!preset.IsEndless())
        _trauma = Math::Clamp01(_trauma - preset.RecoverySpeed() * Engine::Time::DeltaTime());
}

}  // namespace Orlemby::Shake
