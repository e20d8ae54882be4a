#pragma once
// A seeded stream of uniform random numbers: xoshiro256** (Blackman and Vigna) with its state
// filled by splitmix64, as its authors advise. Small (32 bytes), fast and copyable, so work
// that runs in parallel can give each part its own stream and still come out the same for the
// same seed. Random is the shared one; the draws here are the same as Random's.
// Float ranges include both ends; integer ranges exclude the upper end.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/math/Types.h"

namespace Engine {

class RandomStream {
public:
    using result_type = uint64_t;

    // Streams with the same seed and different indices are independent of each other.
    explicit RandomStream(uint64_t seed = 0, uint64_t stream = 0) { Seed(seed, stream); }

    void Seed(uint64_t seed, uint64_t stream = 0) {
        uint64_t mix = seed ^ SplitMix(stream + 0x2545F4914F6CDD1Dull);
        for (uint64_t& word : _state) word = SplitMix(mix);
    }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

    result_type operator()() {
        const uint64_t result = std::rotl(_state[1] * 5, 7) * 9;
        const uint64_t t = _state[1] << 17;
        _state[2] ^= _state[0];
        _state[3] ^= _state[1];
        _state[1] ^= _state[2];
        _state[0] ^= _state[3];
        _state[2] ^= t;
        _state[3] = std::rotl(_state[3], 45);
        return result;
    }

    // Uniform in 0..1, both ends included: 24 random bits over 2^24 - 1.
    float Value() { return ValueOf(Bits24()); }

    // The 24 bits behind one Value(), and the value they make: for code that takes many draws
    // first and turns them into numbers later, in one loop.
    uint32_t Bits24() { return static_cast<uint32_t>((*this)() >> 40); }
    static float ValueOf(uint32_t bits24) {
        constexpr double kScale = 1.0 / 16777215.0;
        return static_cast<float>(static_cast<double>(bits24) * kScale);
    }

    // Uniform in min..max, both ends included; returns min when max < min.
    float Range(float min, float max) { return max < min ? min : min + (max - min) * Value(); }

    // Uniform in min..max-1; returns min when max <= min. Lemire's multiply-and-reject, which
    // gives the same numbers with every standard library.
    int Range(int min, int max) {
        if (max <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
        uint64_t product = ((*this)() >> 32) * span;
        if (static_cast<uint32_t>(product) < span) {
            const auto threshold = static_cast<uint32_t>((uint64_t{1} << 32) % span);
            while (static_cast<uint32_t>(product) < threshold) product = ((*this)() >> 32) * span;
        }
        return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
    }

    // Uniform inside the unit ball, from exactly three draws (height, turn, radius cubed).
    Vector3 InsideUnitSphere() {
        const float height = Value();
        const float turn = Value();
        return InsideUnitSphereFrom(height, turn, Value());
    }

    // Uniform inside the unit disc, from exactly two draws (turn, radius squared).
    Vector2 InsideUnitCircle() {
        const Vector2 direction = UnitCircleAt(Value());
        return direction * std::sqrt(Value());
    }

    // Uniform on the unit sphere, from exactly two draws: a uniform height gives a uniform
    // sphere (Archimedes), the turn places it around the axis.
    Vector3 OnUnitSphere() {
        const float height = Value();
        return OnUnitSphereFrom(height, Value());
    }

    // The shapes from their draws (each uniform in 0..1), for code that takes the draws of many
    // shapes first and then shapes them all in one loop.
    static Vector3 OnUnitSphereFrom(float height, float turn) {
        const float z = 2.0f * height - 1.0f;
        const float squared = 1.0f - z * z;
        const float ring = std::sqrt(KeepIf(squared > 0.0f, squared));
        const Vector2 around = UnitCircleAt(turn);
        return {ring * around.x, ring * around.y, z};
    }
    static Vector3 InsideUnitSphereFrom(float height, float turn, float radiusCubed) {
        return OnUnitSphereFrom(height, turn) * CubeRoot(radiusCubed);
    }

    // (cos 2πt, sin 2πt) for t in 0..1, within 1e-7 of the library's: a polynomial on one
    // quadrant turned into place without branches, several times cheaper than sin and cos.
    static Vector2 UnitCircleAt(float t) {
        const float quarters = t * 4.0f;
        const int quadrant = static_cast<int>(quarters);
        const float x = (quarters - static_cast<float>(quadrant)) * 1.57079632679f;
        const float x2 = x * x;
        const float sine =
            x * (1.0f + x2 * (-1.0f / 6 +
                              x2 * (1.0f / 120 +
                                    x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
        const float cosine =
            1.0f +
            x2 * (-0.5f + x2 * (1.0f / 24 +
                                x2 * (-1.0f / 720 + x2 * (1.0f / 40320 + x2 * (-1.0f / 3628800 +
                                                                               x2 * (1.0f / 479001600))))));
        // Odd quadrants give (-sine, cosine), the upper two negate the pair. Picked and negated
        // on the bits, so that a loop of these has no branch and vectorises.
        const uint32_t odd = 0u - static_cast<uint32_t>(quadrant & 1);
        const uint32_t negate = static_cast<uint32_t>(quadrant & 2) << 30;
        const uint32_t s = std::bit_cast<uint32_t>(sine);
        const uint32_t c = std::bit_cast<uint32_t>(cosine);
        const uint32_t cx = ((s ^ 0x80000000u) & odd) | (c & ~odd);
        const uint32_t cy = (c & odd) | (s & ~odd);
        return {std::bit_cast<float>(cx ^ negate), std::bit_cast<float>(cy ^ negate)};
    }

    // The cube root of x in 0..1, within a few float steps of the library's: a first guess from
    // the exponent bits, then two Halley steps.
    static float CubeRoot(float x) {
        float y = std::bit_cast<float>(std::bit_cast<uint32_t>(x) / 3 + 709921077u);
        for (int i = 0; i < 2; ++i) {
            const float y3 = y * y * y;
            y *= (y3 + 2.0f * x) / (2.0f * y3 + x);
        }
        return KeepIf(x > 0.0f, y);
    }

private:
    // value when keep, else +0; on the bits, without a branch.
    static float KeepIf(bool keep, float value) {
        return std::bit_cast<float>(std::bit_cast<uint32_t>(value) & (0u - static_cast<uint32_t>(keep)));
    }

    static uint64_t SplitMix(uint64_t& state) {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    static uint64_t SplitMix(uint64_t&& value) {
        uint64_t state = value;
        return SplitMix(state);
    }

    uint64_t _state[4];
};

}  // namespace Engine
