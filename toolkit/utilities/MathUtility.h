#pragma once
// Small numeric helpers: rotating a 2D point about a pivot, and a modulo that is never
// negative for a positive divisor.

#include "engine/math/Types.h"

namespace Orlemby::Utilities {

class MathUtility final {
public:
    MathUtility() = delete;

    // Counter-clockwise for positive degrees when y points up.
    static Engine::Vector2 RotateAround(Engine::Vector2 point, float degrees, Engine::Vector2 pivot);
    // k mod n, lifted by n when the truncated remainder is negative: 0..n-1 for n > 0.
    // n = 0 gives k back; n = -1 gives 0 (and so never overflows on the smallest int).
    static int Mod(int k, int n);
};

}  // namespace Orlemby::Utilities
