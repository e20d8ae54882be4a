#include "game/grass/GrassBlades.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"
#include "engine/platform/Platform.h"

namespace {

using Engine::RandomStream;
using Engine::Vector3;

// Below this many blades per thread, starting the thread costs more than it saves.
constexpr size_t kBladesPerThread = 32768;

size_t BladeCount(const GrassBladeSettings& s) {
    // 32-bit indices reach 2^32 vertices; a larger field would wrap them into wrong triangles.
    const double count = static_cast<double>(s.bladesPerUnitSide) * s.bladesPerUnitSide * s.width * s.length;
    if (count > std::numeric_limits<uint32_t>::max() / 4) throw std::length_error("Too many grass blades");
    return static_cast<size_t>(count);
}

template <class T>
void Resize(std::vector<T>& array, size_t size) {
    if (array.size() != size) array.resize(size);
}

void WriteIndices(uint32_t* index, uint32_t firstBlade, size_t blades) {
    for (uint32_t base = 4 * firstBlade, end = base + 4 * static_cast<uint32_t>(blades); base != end;
         base += 4) {
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base + 2;
        index[4] = base + 1;
        index[5] = base + 3;
        index += 6;
    }
}

// Blades are made in batches: first the draws of every blade of the batch, in the order the
// blades take them, then the shapes of the whole batch in one loop (which the compiler can run
// over several blades at once), then the vertices.
constexpr int kBatch = 64;

struct BatchDraws {
    // Each draw's 24 bits, as taken.
    uint32_t height[kBatch], turn[kBatch], radius[kBatch], scale[kBatch], stepX[kBatch], stepZ[kBatch];
    // What they make.
    float tipX[kBatch], tipY[kBatch], tipZ[kBatch], r[kBatch], dx[kBatch], dz[kBatch];
};

// The blades of cell row i, from that row's own stream, with their triangles.
void BuildCellRow(const GrassBladeSettings& s, uint64_t fieldSeed, int i, GrassBlades& out) {
    const int n = s.bladesPerUnitSide;
    const size_t bladesPerRow = static_cast<size_t>(n) * n * s.width;
    const size_t first = bladesPerRow * static_cast<size_t>(i);
    RandomStream random(fieldSeed, static_cast<uint64_t>(i));
    const float step = 1.0f / static_cast<float>(n);
    const float h = s.bladeHeight;
    const float t = s.grassTopRandomOffset;
    Vector3* v = out.vertices.data() + 4 * first;

    BatchDraws d;
    // Where the next blade stands: cell c, blade row `row` and blade `col` within it.
    int c = 0, row = 0, col = 0;
    float x = 0, z = static_cast<float>(i);
    for (size_t done = 0; done < bladesPerRow;) {
        const int count = static_cast<int>(std::min<size_t>(kBatch, bladesPerRow - done));
        // The draws, in the order RandomStream's InsideUnitSphere and Range take them.
        for (int k = 0, bladeCol = col; k < count; ++k) {
            d.height[k] = random.Bits24();
            d.turn[k] = random.Bits24();
            d.radius[k] = random.Bits24();
            d.scale[k] = random.Bits24();
            d.stepX[k] = random.Bits24();
            d.stepZ[k] = 0;
            if (++bladeCol == n) {
                bladeCol = 0;
                d.stepZ[k] = random.Bits24();
            }
        }
        // The numbers they make, as InsideUnitSphere and Range make them.
        for (int k = 0; k < count; ++k) {
            const Vector3 u = RandomStream::InsideUnitSphereFrom(RandomStream::ValueOf(d.height[k]),
                                                                 RandomStream::ValueOf(d.turn[k]),
                                                                 RandomStream::ValueOf(d.radius[k]));
            d.tipX[k] = u.x;
            d.tipY[k] = u.y;
            d.tipZ[k] = u.z;
            d.r[k] = s.bladeRadius * (0.8f + (1.1f - 0.8f) * RandomStream::ValueOf(d.scale[k]));
            d.dx[k] = -0.1f + (0.1f - -0.1f) * RandomStream::ValueOf(d.stepX[k]);
            d.dz[k] = -0.1f + (0.1f - -0.1f) * RandomStream::ValueOf(d.stepZ[k]);
        }
        for (int k = 0; k < count; ++k) {
            if (col == 0) x = static_cast<float>(c);
            const Vector3 u{d.tipX[k], d.tipY[k], d.tipZ[k]};
            const float r = d.r[k];
            v[0] = {x - r, 0, z};
            v[1] = {x + u.x * t, h + u.y * t, z + u.z * t};
            v[2] = {x, 0, z + r};
            v[3] = {x + r, 0, z};
            v += 4;
            x = x + step + d.dx[k];
            if (++col == n) {
                col = 0;
                z = z + step + d.dz[k];
                if (++row == n) {
                    row = 0;
                    ++c;
                    z = static_cast<float>(i);
                }
            }
        }
        done += static_cast<size_t>(count);
    }
    WriteIndices(out.indices.data() + 6 * first, static_cast<uint32_t>(first), bladesPerRow);
}

// Threads take a few rows at a time until none are left, so a thread that gets less of the
// machine (a busy core, a phone's little core) holds up no one.
void BuildCellRows(const GrassBladeSettings& s, uint64_t fieldSeed, std::atomic<int>& nextRow,
                   GrassBlades& out) {
    constexpr int kRowsPerTake = 4;
    for (int from; (from = nextRow.fetch_add(kRowsPerTake, std::memory_order_relaxed)) < s.length;) {
        const int to = std::min(s.length, from + kRowsPerTake);
        for (int i = from; i < to; ++i) BuildCellRow(s, fieldSeed, i, out);
    }
}

unsigned ThreadsFor(size_t blades, int rows, unsigned asked) {
    size_t threads = asked;
    if (threads == 0)
        threads = std::min<size_t>(Engine::Platform::HardwareThreads(),
                                   std::max<size_t>(1, blades / kBladesPerThread));
    return static_cast<unsigned>(std::min(threads, static_cast<size_t>(rows)));
}

}  // namespace

GrassBlades BuildGrassBlades(const GrassBladeSettings& settings) {
    GrassBlades out;
    BuildGrassBlades(settings, out);
    return out;
}

void BuildGrassBlades(const GrassBladeSettings& s, GrassBlades& out, unsigned threads) {
    if (s.width <= 0 || s.length <= 0 || s.bladesPerUnitSide <= 0) {
        out.vertices.clear();
        out.indices.clear();
        return;
    }
    const size_t blades = BladeCount(s);
    Resize(out.vertices, 4 * blades);
    Resize(out.indices, 6 * blades);
    const uint64_t fieldSeed = Engine::Random::Generator()();

    std::atomic<int> nextRow{0};
    const unsigned helpers = ThreadsFor(blades, s.length, threads) - 1;
    std::vector<std::jthread> workers;
    workers.reserve(helpers);
    try {
        for (unsigned w = 0; w < helpers; ++w)
            workers.emplace_back(
                [&s, &out, fieldSeed, &nextRow] { BuildCellRows(s, fieldSeed, nextRow, out); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the rows.
    }
    BuildCellRows(s, fieldSeed, nextRow, out);
}
