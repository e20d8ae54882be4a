#pragma once
// The closest point of a polyline to a query point, with where it lies along the chain.

#include "engine/math/Types.h"

namespace Orlemby::Miscellaneous {

class PolylineProjection final {
public:
    PolylineProjection(Engine::Vector3 point, float percentage, float distance, int closestSegment)
        : _point(point), _percentage(percentage), _distance(distance), _closestSegment(closestSegment) {}

    Engine::Vector3 Point() const { return _point; }
    // Position along the chain, 0..1.
    float Percentage() const { return _percentage; }
    // Arc length from point 0.
    float Distance() const { return _distance; }
    int ClosestSegment() const { return _closestSegment; }

private:
    Engine::Vector3 _point;
    float _percentage;
    float _distance;
    int _closestSegment;
};

}  // namespace Orlemby::Miscellaneous
