#pragma once
// PhysicsMaterial: friction and bounciness of a collider's surface, and how they combine with the
// material of whatever it touches.

#include <string>

#include "engine/core/Fields.h"

namespace Engine {

// How two touching materials' values combine. When the two modes differ, the later one in this
// list wins (Maximum over Minimum over Multiply over Average).
enum class PhysicsMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicsMaterial final : public Asset, public IAuthored {
public:
    explicit PhysicsMaterial(std::string name = {}) { SetAssetName(std::move(name)); }

    float DynamicFriction() const { return _dynamicFriction; }
    void SetDynamicFriction(float v) { _dynamicFriction = v < 0 ? 0 : v; }
    float StaticFriction() const { return _staticFriction; }
    void SetStaticFriction(float v) { _staticFriction = v < 0 ? 0 : v; }
    // 0 (no bounce) .. 1 (no energy lost).
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float v) { _bounciness = v < 0 ? 0 : (v > 1 ? 1 : v); }
    PhysicsMaterialCombine FrictionCombine() const { return _frictionCombine; }
    void SetFrictionCombine(PhysicsMaterialCombine mode) { _frictionCombine = mode; }
    PhysicsMaterialCombine BounceCombine() const { return _bounceCombine; }
    void SetBounceCombine(PhysicsMaterialCombine mode) { _bounceCombine = mode; }

    void VisitFields(FieldVisitor& v) override {
        v.Field("_dynamicFriction", _dynamicFriction);
        v.Field("_staticFriction", _staticFriction);
        v.Field("_bounciness", _bounciness);
        v.Field("_frictionCombine", _frictionCombine);
        v.Field("_bounceCombine", _bounceCombine);
    }

    static float Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB);
    // The pair's friction while sliding (dynamic), at rest (static), and its bounciness; a missing
    // material is the default one.
    static float CombinedFriction(const PhysicsMaterial* a, const PhysicsMaterial* b);
    static float CombinedStaticFriction(const PhysicsMaterial* a, const PhysicsMaterial* b);
    static float CombinedBounciness(const PhysicsMaterial* a, const PhysicsMaterial* b);
    // What a collider without a material uses: friction 0.6, no bounce, Average.
    static const PhysicsMaterial& Default();

private:
    float _dynamicFriction = 0.6f;
    float _staticFriction = 0.6f;
    float _bounciness = 0;
    PhysicsMaterialCombine _frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine _bounceCombine = PhysicsMaterialCombine::Average;
};

}  // namespace Engine
