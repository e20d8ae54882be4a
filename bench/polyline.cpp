// Polyline queries against Boost.Geometry on the same chains: evaluating a position by arc
// length (Boost walks the chain, ours bisects the cached distances) and projecting a point
// (both scan every segment; Boost only gives the comparable distance, ours the closest point,
// its distance along the chain and its segment).

#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "toolkit/miscellaneous/Polyline.h"

namespace bg = boost::geometry;
using BoostPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using BoostLine = bg::model::linestring<BoostPoint>;
using Engine::Vector3;
using Orlemby::Miscellaneous::Polyline;

namespace {

// A wandering chain of unit-ish steps, the same for every run.
std::vector<Vector3> Chain(int count) {
    // The fixed seed gives rows with the same count the same chain. The x step is 1 plus a value
    // in [-1, 1), so the chain never turns back along x.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> step(-1.0f, 1.0f);
    std::vector<Vector3> points{{0, 0, 0}};
    for (int i = 1; i < count; ++i)
        points.push_back(points.back() + Vector3(1.0f + step(rng), step(rng), step(rng)));
    return points;
}

BoostLine ToBoost(const std::vector<Vector3>& points) {
    BoostLine line;
    for (const Vector3& p : points) line.push_back(BoostPoint(p.x, p.y, p.z));
    return line;
}

// Arc lengths drawn ahead, so that the timed loops don't pay for random numbers. The size must
// stay a power of two matching the callers' mask: with & 255, i = 256 reads entry 0 again.
std::vector<float> Distances(float length) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(0.0f, length);
    std::vector<float> out(256);
    for (float& v : out) v = d(rng);
    return out;
}

// Each query is a vertex moved by up to 3 on each axis, so it lies near the chain but seldom on
// it. Truncating a value between 0 and size - 1 keeps the index in range. The 64 entries match the
// callers' & 63.
std::vector<Vector3> Queries(const std::vector<Vector3>& chain) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> along(0.0f, static_cast<float>(chain.size() - 1));
    std::uniform_real_distribution<float> off(-3.0f, 3.0f);
    std::vector<Vector3> out(64);
    for (Vector3& q : out) q = chain[static_cast<size_t>(along(rng))] + Vector3(off(rng), off(rng), off(rng));
    return out;
}

// The chain, its length and the distances are ready before the loop, which times the lookup alone.
void PolylineEvaluate(benchmark::State& state) {
    const Polyline line(Chain(static_cast<int>(state.range(0))));
    const std::vector<float> distances = Distances(line.Length());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.EvaluatePositionByDistance(distances[i++ & 255]));
    }
}

void BoostLineInterpolate(benchmark::State& state) {
    const std::vector<Vector3> chain = Chain(static_cast<int>(state.range(0)));
    const BoostLine line = ToBoost(chain);
    // The length comes from our Polyline here too, so that both rows are asked for the same
    // distances in the same order.
    const std::vector<float> distances = Distances(Polyline(chain).Length());
    size_t i = 0;
    BoostPoint out;
    for (auto _ : state) {
        bg::line_interpolate(line, distances[i++ & 255], out);
        benchmark::DoNotOptimize(out);
    }
}

void PolylineProject(benchmark::State& state) {
    const std::vector<Vector3> chain = Chain(static_cast<int>(state.range(0)));
    const Polyline line(chain);
    // Queries has its own fixed seed, so the Boost row projects the same points onto the same
    // chain.
    const std::vector<Vector3> queries = Queries(chain);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(line.Project(queries[i++ & 63]));
    }
}

void BoostComparableDistance(benchmark::State& state) {
    const std::vector<Vector3> chain = Chain(static_cast<int>(state.range(0)));
    const BoostLine line = ToBoost(chain);
    const std::vector<Vector3> queries = Queries(chain);
    size_t i = 0;
    for (auto _ : state) {
        const Vector3 q = queries[i++ & 63];
        // For cartesian points this is the squared distance, which spares Boost the square root.
        // Converting the query to a BoostPoint is inside the timed loop.
        benchmark::DoNotOptimize(bg::comparable_distance(BoostPoint(q.x, q.y, q.z), line));
    }
}

}  // namespace

// The two sizes show how the cost grows: from 256 to 4096 points a scan has about 16 times the
// segments to visit, while a bisection needs only about 4 more halvings (8 to 12).
BENCHMARK(PolylineEvaluate)->Arg(256)->Arg(4096);
BENCHMARK(BoostLineInterpolate)->Arg(256)->Arg(4096);
BENCHMARK(PolylineProject)->Arg(256)->Arg(4096);
BENCHMARK(BoostComparableDistance)->Arg(256)->Arg(4096);

BENCHMARK_MAIN();
