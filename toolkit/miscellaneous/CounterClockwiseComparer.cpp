/*
 * Sorts points around an origin by cross products, without trigonometry: the left half plane comes
 * before the right, and within a half the sign of the product decides. A separate static test
 * compares atan2 bearings instead.
 */
#include "toolkit/miscellaneous/CounterClockwiseComparer.h"

#include <cmath>

#include "engine/math/Math.h"

namespace Orlemby::Miscellaneous {

int CounterClockwiseComparer::Compare(Engine::Vector2 first, Engine::Vector2 second) const {
    // Exact equality of the offsets, not the tolerant one: a tolerance would not be transitive.
    if (first - _origin == second - _origin) return 0;
    return IsClockwise(first, second, _origin) ? 1 : -1;
}

bool CounterClockwiseComparer::IsClockwise(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 center) {
    const float ax = a.x - center.x, bx = b.x - center.x;
    const float ay = a.y - center.y, by = b.y - center.y;
    if (ax >= 0 && bx < 0) return true;
    if (ax < 0 && bx >= 0) return false;
    // On the vertical line opposite points also give a zero determinant, so y decides: the -y ray
    // sorts before +y, with nearer points first on each.
    if (ax == 0 && bx == 0) {
        if (ay >= 0 || by >= 0) return a.y > b.y;
        return b.y > a.y;
    }
    const float det = ax * by - bx * ay;
    if (det < 0) return true;
    if (det > 0) return false;
    return ax * ax + ay * ay > bx * bx + by * by;
}

// The bearing seam lies at -y: for (-1, 0) and (1, 0) about (0, 0) the bearings are -90 and 90
// degrees, giving 1 where Compare gives -1.
int CounterClockwiseComparer::IsCounterClockwise(Engine::Vector2 first, Engine::Vector2 second,
                                                 Engine::Vector2 origin) {
    if (Engine::Math::Approximately(first, second)) return 0;
    const float alpha = std::atan2(first.x - origin.x, first.y - origin.y);
    const float beta = std::atan2(second.x - origin.x, second.y - origin.y);
    if (alpha > beta) return -1;
    if (alpha < beta) return 1;
    return Engine::Math::SqrMagnitude(first - origin) < Engine::Math::SqrMagnitude(second - origin) ? 1 : -1;
}

}  // namespace Orlemby::Miscellaneous
