#pragma once
// The one shared uniform generator. Seeded from entropy unless a seed is given (--seed, tests).
// Float ranges include both ends; integer ranges exclude the upper end.

#include <cstdint>

#include "engine/core/RandomStream.h"
#include "engine/math/Types.h"

namespace Engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static void InitFromEntropy();
    // Uniform in min..max, both ends included; returns min when max < min.
    static float Range(float min, float max);
    // Uniform in min..max-1; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in 0..1, both ends included.
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    // The shared stream itself, for standard algorithms and for seeding streams of one's own.
    static RandomStream& Generator();
};

}  // namespace Engine
