#pragma once
// An open chain of at least two 3D points with cached cumulative arc lengths. Segment i joins
// point i and point i + 1; distance is arc length from point 0, percentage is distance over
// Length().
//
// Degenerate chains have defined answers: on a zero-length segment the closest point and any
// evaluation give the segment's first point (percentage along it 0), and a chain of total
// length 0 reports every percentage as 0.

#include <initializer_list>
#include <span>
#include <vector>

#include "engine/math/Types.h"
#include "toolkit/miscellaneous/PolylineProjection.h"

namespace Orlemby::Miscellaneous {

class Polyline final {
public:
    // Both throw std::invalid_argument("A Polyline needs to contain at least two points.").
    explicit Polyline(std::span<const Engine::Vector3> points);
    Polyline(Engine::Vector3 point1, Engine::Vector3 point2,
             std::initializer_list<Engine::Vector3> points = {});

    // Replaces every point. The points are checked first, so a refused Set leaves the
    // polyline as it was.
    void Set(std::span<const Engine::Vector3> points);
    void Set(Engine::Vector3 point1, Engine::Vector3 point2,
             std::initializer_list<Engine::Vector3> points = {});

    int Count() const { return static_cast<int>(_points.size()); }
    float Length() const { return _distances.back(); }
    // Cumulative distance of every point; _distances[0] is 0.
    const std::vector<float>& Distances() const { return _distances; }
    const std::vector<Engine::Vector3>& Points() const { return _points; }

    // Throws std::out_of_range; "Trying to access a point outside the Polyline." for an
    // index at or past Count().
    Engine::Vector3 Item(int index) const;
    Engine::Vector3 operator[](int index) const { return Item(index); }
    // Writes only a point that differs by the engine's vector equality; distances follow.
    void SetItem(int index, Engine::Vector3 value);

    void Reverse();

    std::vector<Engine::Vector3>::const_iterator begin() const { return _points.begin(); }
    std::vector<Engine::Vector3>::const_iterator end() const { return _points.end(); }

    float GetSegmentLength(int segmentIndex) const;
    // Order-free; std::out_of_range for an index outside the distance list.
    float GetLengthBetween(int startIndex, int endIndex) const;
    // The distance is clamped to 0..Length(); std::runtime_error("Segment not found!") when
    // nothing holds it (a distance that is not a number).
    int GetSegmentByDistance(float distance) const;
    int GetSegmentByPercentage(float percentage) const;

    Engine::Vector3 EvaluatePositionByDistance(float distance) const;
    Engine::Vector3 EvaluatePositionByPercentage(float percentage) const;
    // Unit direction of the segment holding the distance (zero for a segment under 0.00001).
    Engine::Vector3 EvaluateDirectionByDistance(float distance) const;
    Engine::Vector3 EvaluateDirectionByPercentage(float percentage) const;

    // Linear over the segments; ties keep the earlier segment.
    PolylineProjection Project(Engine::Vector3 point) const;

    // Unclamped; 0 when s1 and s2 coincide.
    static float ClosestPercentageToLine(Engine::Vector3 s1, Engine::Vector3 s2, Engine::Vector3 point);
    static Engine::Vector3 ClosestPointToLine(Engine::Vector3 s1, Engine::Vector3 s2, Engine::Vector3 point);
    static float ClosestPercentageToSegment(Engine::Vector3 s1, Engine::Vector3 s2, Engine::Vector3 point);
    static Engine::Vector3 ClosestPointToSegment(Engine::Vector3 s1, Engine::Vector3 s2,
                                                 Engine::Vector3 point);

private:
    void RecalculateDistances();
    int SearchSegment(float distance) const;

    std::vector<Engine::Vector3> _points;
    std::vector<float> _distances;
    // One per segment, for the projection's scan.
    std::vector<float> _inverseSquaredLengths;
};

}  // namespace Orlemby::Miscellaneous
