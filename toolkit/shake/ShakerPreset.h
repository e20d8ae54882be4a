#pragma once
// Tuning of a trauma shake, shared by any number of shakers.

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace Orlemby::Shake {

class ShakerPreset final : public Engine::Asset, public Engine::IAuthored {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_stress", _stress);
        v.Field("_maximumTranslationShake", _maximumTranslationShake);
        v.Field("_maximumAngularShake", _maximumAngularShake);
        v.Field("_frequency", _frequency);
        v.Field("_traumaExponent", _traumaExponent);
        v.Field("_recoverySpeed", _recoverySpeed);
        v.Field("_endless", _endless);
    }

    // Trauma added by one shake request.
    float Stress() const { return _stress; }
    // Largest local offset per axis, in scene units.
    Engine::Vector3 MaximumTranslationShake() const { return _maximumTranslationShake; }
    // Largest local rotation per axis, in degrees.
    Engine::Vector3 MaximumAngularShake() const { return _maximumAngularShake; }
    // Noise units traversed per second.
    float Frequency() const { return _frequency; }
    // Shake strength is trauma raised to this power.
    float TraumaExponent() const { return _traumaExponent; }
    // Trauma removed per second.
    float RecoverySpeed() const { return _recoverySpeed; }
    bool IsEndless() const { return _endless; }

private:
    float _stress = 0;
    Engine::Vector3 _maximumTranslationShake{1, 1, 1};
    Engine::Vector3 _maximumAngularShake{15, 15, 15};
    float _frequency = 25;
    float _traumaExponent = 1;
    float _recoverySpeed = 1;
    bool _endless = false;
};

}  // namespace Orlemby::Shake
