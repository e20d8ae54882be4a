#include "toolkit/utilities/MathUtility.h"

#include <cmath>
#include <cstdint>

namespace Orlemby::Utilities {

Engine::Vector2 MathUtility::RotateAround(Engine::Vector2 point, float degrees, Engine::Vector2 pivot) {
    const float theta = degrees * 0.017453292f;
    const float c = std::cos(theta), s = std::sin(theta);
    const Engine::Vector2 d = point - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

int MathUtility::Mod(int k, int n) {
    if (n == 0) return k;
    if (n == -1) return 0;
    const int r = k % n;
    // Widened: for a negative n the lifted value can leave the int range (it then wraps).
    return r < 0 ? static_cast<int>(static_cast<int64_t>(r) + n) : r;
}

}  // namespace Orlemby::Utilities
