#pragma once
// Orders 2D points angularly around an origin: counter-clockwise starting just left of the +y
// axis, points on one ray nearest first.
//
// Compare answers 0 for two points at the same offset from the origin, so that it is a strict
// weak ordering and safe for std::sort; every other pair compares as the clockwise test says.

#include "engine/math/Types.h"

namespace Orlemby::Miscellaneous {

class CounterClockwiseComparer final {
public:
    explicit CounterClockwiseComparer(Engine::Vector2 origin) : _origin(origin) {}

    Engine::Vector2 Origin() const { return _origin; }

    // 1 when first lies clockwise of second about Origin, -1 otherwise, 0 for the same point.
    int Compare(Engine::Vector2 first, Engine::Vector2 second) const;
    // As a less-than for the standard sorting routines.
    bool operator()(Engine::Vector2 first, Engine::Vector2 second) const {
        return Compare(first, second) < 0;
    }

    static bool IsClockwise(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 center);
    // By bearings measured from +y towards +x: 1 when first has the smaller bearing (or, on
    // one bearing, is nearer), -1 otherwise, 0 for (nearly) equal points.
    static int IsCounterClockwise(Engine::Vector2 first, Engine::Vector2 second, Engine::Vector2 origin);

private:
    Engine::Vector2 _origin;
};

}  // namespace Orlemby::Miscellaneous
