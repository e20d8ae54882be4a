/*
 * Keeps a chain of at least two points with two caches: the running distance from the start to
 * each point, and the inverse squared length of each segment. Calls that change the points rebuild
 * both caches. Lookups by percentage, a fraction from 0 to 1, become lookups by distance, which a
 * binary search maps to a segment for interpolation. Projection scans the segments with the second
 * cache and uses the first to report how far along the chain the result lies.
 */
#include "toolkit/miscellaneous/Polyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/math/Math.h"

namespace Orlemby::Miscellaneous {

using Engine::Vector3;
namespace Math = Engine::Math;

namespace {
std::vector<Vector3> Gather(Vector3 point1, Vector3 point2, std::initializer_list<Vector3> points) {
    std::vector<Vector3> all;
    all.reserve(points.size() + 2);
    all.push_back(point1);
    all.push_back(point2);
    all.insert(all.end(), points.begin(), points.end());
    return all;
}
}  // namespace

Polyline::Polyline(std::span<const Vector3> points) {
    Set(points);
}

Polyline::Polyline(Vector3 point1, Vector3 point2, std::initializer_list<Vector3> points) {
    Set(point1, point2, points);
}

void Polyline::Set(std::span<const Vector3> points) {
    // Checked before the assignment, so a rejected call leaves the old points in place.
    if (points.size() < 2) throw std::invalid_argument("A Polyline needs to contain at least two points.");
    _points.assign(points.begin(), points.end());
    RecalculateDistances();
}

void Polyline::Set(Vector3 point1, Vector3 point2, std::initializer_list<Vector3> points) {
    const std::vector<Vector3> all = Gather(point1, point2, points);
    Set(std::span<const Vector3>(all));
}

Vector3 Polyline::Item(int index) const {
    // A negative index passes this test, turns into a huge size_t and makes at() throw
    // out_of_range instead.
    if (index >= Count()) throw std::out_of_range("Trying to access a point outside the Polyline.");
    return _points.at(static_cast<size_t>(index));
}

void Polyline::SetItem(int index, Vector3 value) {
    if (index >= Count()) throw std::out_of_range("Trying to access a point outside the Polyline.");
    Vector3& point = _points.at(static_cast<size_t>(index));
    if (Math::Approximately(point, value)) return;
    point = value;
    RecalculateDistances();
}

void Polyline::Reverse() {
    std::reverse(_points.begin(), _points.end());
    // Distances run from the start, so 0, 1, 4 must become 0, 3, 4.
    RecalculateDistances();
}

float Polyline::GetSegmentLength(int segmentIndex) const {
    return GetLengthBetween(segmentIndex, segmentIndex + 1);
}

float Polyline::GetLengthBetween(int startIndex, int endIndex) const {
    // The order of the indices does not matter: distances 0, 3, 7 give 4 for 1 and 2 or for 2 and
    // 1. An index outside the points throws from at().
    return std::abs(_distances.at(static_cast<size_t>(endIndex)) -
                    _distances.at(static_cast<size_t>(startIndex)));
}

int Polyline::GetSegmentByDistance(float distance) const {
    // A distance before the start is searched as 0 and one past the end as the full length.
    const int segment = SearchSegment(Math::Clamp(distance, 0.0f, Length()));
    if (segment == -1) throw std::runtime_error("Segment not found!");
    return segment;
}

int Polyline::GetSegmentByPercentage(float percentage) const {
    return GetSegmentByDistance(Math::Clamp01(percentage) * Length());
}

Vector3 Polyline::EvaluatePositionByDistance(float distance) const {
    // With distances 0, 3, 7 a distance of 5 falls in segment 1 at t = (5 - 3) / 4 = 0.5.
    const int seg = GetSegmentByDistance(distance);
    const size_t s = static_cast<size_t>(seg);
    const float start = _distances[s];
    const float length = _distances[s + 1] - start;
    // A zero-length segment answers its first point.
    const float t = length > 0 ? Math::Clamp01((distance - start) / length) : 0.0f;
    return _points[s] + (_points[s + 1] - _points[s]) * t;
}

Vector3 Polyline::EvaluatePositionByPercentage(float percentage) const {
    return EvaluatePositionByDistance(Math::Clamp01(percentage) * Length());
}

Vector3 Polyline::EvaluateDirectionByDistance(float distance) const {
    const size_t s = static_cast<size_t>(GetSegmentByDistance(distance));
    return Math::Normalize(_points[s + 1] - _points[s]);
}

Vector3 Polyline::EvaluateDirectionByPercentage(float percentage) const {
    return EvaluateDirectionByDistance(Math::Clamp01(percentage) * Length());
}

PolylineProjection Polyline::Project(Vector3 point) const {
    // Only the squared distances are compared in the scan, with the cached inverse squared
    // segment lengths in place of a division; the winner is then evaluated once.
    const Vector3* p = _points.data();
    const float* inverse = _inverseSquaredLengths.data();
    const size_t segments = _points.size() - 1;
    float bestSqr = std::numeric_limits<float>::infinity();
    size_t best = 0;
    for (size_t i = 0; i < segments; ++i) {
        const Vector3 d = p[i + 1] - p[i];
        const Vector3 v = point - p[i];
        // For the segment (0, 0, 0) to (4, 0, 0) and the point (1, 2, 0), 4 * 1/16 gives t 0.25,
        // and r is (0, 2, 0) with square 4.
        const float t = Math::Clamp01(glm::dot(v, d) * inverse[i]);
        const Vector3 r = v - d * t;
        const float sqr = glm::dot(r, r);
        // Strictly less, so of equally near segments the first wins, as at a shared corner.
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = i;
        }
    }
    const float along = Math::Clamp01(glm::dot(point - p[best], p[best + 1] - p[best]) * inverse[best]);
    const Vector3 bestPoint = p[best] + (p[best + 1] - p[best]) * along;
    const float distance = _distances[best] + along * (_distances[best + 1] - _distances[best]);
    const float length = Length();
    const float percentage = length > 0 ? Math::Clamp01(distance / length) : 0.0f;
    return PolylineProjection(bestPoint, percentage, distance, static_cast<int>(best));
}

// Unclamped, as the line runs on past both points: ends at x 0 and 4 with a point at x 6 give 1.5,
// which the segment version clamps to 1. Coinciding ends give 0, hence s1.
float Polyline::ClosestPercentageToLine(Vector3 s1, Vector3 s2, Vector3 point) {
    const Vector3 d = s2 - s1;
    const float sqr = glm::dot(d, d);
    return sqr > 0 ? glm::dot(point - s1, d) / sqr : 0.0f;
}

Vector3 Polyline::ClosestPointToLine(Vector3 s1, Vector3 s2, Vector3 point) {
    return s1 + (s2 - s1) * ClosestPercentageToLine(s1, s2, point);
}

float Polyline::ClosestPercentageToSegment(Vector3 s1, Vector3 s2, Vector3 point) {
    return Math::Clamp01(ClosestPercentageToLine(s1, s2, point));
}

Vector3 Polyline::ClosestPointToSegment(Vector3 s1, Vector3 s2, Vector3 point) {
    return s1 + (s2 - s1) * ClosestPercentageToSegment(s1, s2, point);
}

// Has to run after a change to _points. For n points it builds n distances and n - 1 inverses, and
// the distances do not decrease, which SearchSegment relies on.
void Polyline::RecalculateDistances() {
    _distances.clear();
    _distances.reserve(_points.size());
    _distances.push_back(0.0f);
    _inverseSquaredLengths.clear();
    _inverseSquaredLengths.reserve(_points.size() - 1);
    for (size_t i = 1; i < _points.size(); ++i) {
        const float sqr = Math::SqrMagnitude(_points[i] - _points[i - 1]);
        _distances.push_back(_distances.back() + std::sqrt(sqr));
        // 0 for a zero-length segment, whose closest point is then its start.
        _inverseSquaredLengths.push_back(sqr > 0 ? 1.0f / sqr : 0.0f);
    }
}

int Polyline::SearchSegment(float distance) const {
    int lo = 0;
    int hi = static_cast<int>(_distances.size()) - 2;
    while (hi >= lo) {
        const int mid = lo + (hi - lo) / 2;
        const float a = _distances[static_cast<size_t>(mid)];
        const float b = _distances[static_cast<size_t>(mid) + 1];
        // Both ends count, so a corner distance matches two segments and the one probed first is
        // returned: 3 in 0, 3, 7 gives segment 0, but 1 in 0, 1, 2, 3 gives segment 1.
        if (a <= distance && distance <= b) return mid;
        if (distance < a)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

}  // namespace Orlemby::Miscellaneous
