/*
 * Boils two touching materials down to one friction or bounce value: the Combined functions swap a
 * null material for the default one, then hand the matching fields and their modes to Combine,
 * which picks the formula.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace Engine {

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB) {
    // The enum values double as priorities, so the result does not depend on argument order: 0.2
    // with Average against 0.6 with Maximum gives 0.6, not 0.4.
    switch (std::max(modeA, modeB)) {
        case PhysicsMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only if the winning mode holds a number outside the enum; it is then treated as
    // Average.
    return (a + b) * 0.5f;
}

const PhysicsMaterial& PhysicsMaterial::Default() {
    static const PhysicsMaterial material("Default");
    return material;
}

float PhysicsMaterial::CombinedFriction(const PhysicsMaterial* a, const PhysicsMaterial* b) {
    const PhysicsMaterial& x = a ? *a : Default();
    const PhysicsMaterial& y = b ? *b : Default();
    return Combine(x._dynamicFriction, x._frictionCombine, y._dynamicFriction, y._frictionCombine);
}

float PhysicsMaterial::CombinedStaticFriction(const PhysicsMaterial* a, const PhysicsMaterial* b) {
    const PhysicsMaterial& x = a ? *a : Default();
    const PhysicsMaterial& y = b ? *b : Default();
    return Combine(x._staticFriction, x._frictionCombine, y._staticFriction, y._frictionCombine);
}

float PhysicsMaterial::CombinedBounciness(const PhysicsMaterial* a, const PhysicsMaterial* b) {
    const PhysicsMaterial& x = a ? *a : Default();
    const PhysicsMaterial& y = b ? *b : Default();
    return Combine(x._bounciness, x._bounceCombine, y._bounciness, y._bounceCombine);
}

}  // namespace Engine
