/*
 * Checks the engine's random numbers: ranges keep their ends, equal seeds replay equal sequences,
 * points in shapes spread evenly, and the fast circle and cube root stay close to the standard
 * library. The statistical tests each build a RandomStream from a fixed seed, so their draws
 * repeat from run to run and the tolerances do not fail by chance. One test uses the global
 * Engine::Random instead, and seeds it before each sequence it compares.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"

namespace {

using Engine::RandomStream;

TEST(RandomTest, RangesKeepTheirEnds) {
    RandomStream random(1);
    // The extremes start swapped so that the first draw replaces both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
        const float r = random.Range(-0.1f, 0.1f);
        ASSERT_GE(r, -0.1f);
        ASSERT_LE(r, 0.1f);
    }
    // About 20 of the 200000 draws should fall within 1e-4 of each end, so missing an end
    // altogether is very unlikely.
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1 - 1e-4f);

    struct Case {
        int min, max;
    };
    // The upper end is excluded for ints: -3..4 can give -3 to 3, seven values, which is max -
    // min. In the widest case each value is expected 20 times, enough for all 1000 to turn up.
    for (const Case c : {Case{0, 1}, Case{-3, 4}, Case{5, 12}, Case{0, 1000}}) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, EmptyRangesGiveTheirMinimumAndTheWidestRangeDoesNotOverflow) {
    RandomStream random(2);
    EXPECT_EQ(random.Range(3, 3), 3);
    // A reversed range counts as empty and gives its first argument, not the smaller one.
    EXPECT_EQ(random.Range(3, -8), 3);
    EXPECT_EQ(random.Range(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, too large for an int. Draws beyond 2^30 on both sides show
        // that the outer quarters of the range are reached.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < -(1 << 30);
        positive |= v > (1 << 30);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, SeedsReproduceAndStreamsDiffer) {
    auto draws = [](RandomStream r) {
        std::vector<uint64_t> out(16);
        for (auto& v : out) v = r();
        return out;
    };
    EXPECT_EQ(draws(RandomStream(42)), draws(RandomStream(42)));
    EXPECT_NE(draws(RandomStream(42)), draws(RandomStream(43)));
    EXPECT_NE(draws(RandomStream(42, 0)), draws(RandomStream(42, 1)));

    Engine::Random::InitState(9);
    const float first = Engine::Random::Value();
    const int second = Engine::Random::Range(0, 100);
    // The replay must make the same calls in the same order, the float before the int.
    Engine::Random::InitState(9);
    EXPECT_EQ(Engine::Random::Value(), first);
    EXPECT_EQ(Engine::Random::Range(0, 100), second);
}

// The shapes are drawn directly, not by rejection: check that they still fill the ball, the disc
// and the sphere evenly (share inside half the radius, balance of the octants, mean near 0).
TEST(RandomTest, ShapesAreUniform) {
    RandomStream random(3);
    constexpr int kDraws = 400000;
    int innerBall = 0, innerDisc = 0;
    int octants[8] = {};
    Engine::Vector3 sum{0};
    for (int i = 0; i < kDraws; ++i) {
        const Engine::Vector3 p = random.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        // Half the radius holds 0.5^3 = 1/8 of a ball and 0.5^2 = 1/4 of a disc. A radius drawn
        // evenly would put half of the points there.
        innerBall += glm::length(p) <= 0.5f;
        // The three signs form an index from 0 to 7: (0.2, -0.1, 0.3) gives 1 + 0 + 4 = 5.
        ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
        sum += p;
        const Engine::Vector2 q = random.InsideUnitCircle();
        ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
        innerDisc += glm::length(q) <= 0.5f;
        ASSERT_NEAR(glm::length(random.OnUnitSphere()), 1.0f, 1e-5f);
    }
    // One standard deviation of this share is about 0.0005, so the tolerance leaves nearly six.
    EXPECT_NEAR(innerBall / double(kDraws), 1.0 / 8, 0.003);
    EXPECT_NEAR(innerDisc / double(kDraws), 1.0 / 4, 0.004);
    for (int count : octants) EXPECT_NEAR(count / double(kDraws), 1.0 / 8, 0.003);
    EXPECT_NEAR(glm::length(sum / float(kDraws)), 0.0f, 0.005f);
}

// The fast circle and cube root stand in for the library's; they must not drift from them
// anywhere in 0..1.
TEST(RandomTest, FastCircleAndCubeRootMatchTheLibrary) {
    // With a power of two as divisor every t is an exact float, and <= takes in t = 1 itself.
    constexpr int kPoints = 1 << 20;
    for (int i = 0; i <= kPoints; ++i) {
        const float t = static_cast<float>(i) / kPoints;
        const Engine::Vector2 c = RandomStream::UnitCircleAt(t);
        const double angle = 2 * std::numbers::pi * t;
        ASSERT_NEAR(c.x, std::cos(angle), 3e-7) << t;
        ASSERT_NEAR(c.y, std::sin(angle), 3e-7) << t;
        const double root = std::cbrt(static_cast<double>(t));
        // The tolerance is relative to the root; the small constant keeps it above zero at t = 0.
        ASSERT_NEAR(RandomStream::CubeRoot(t), root, 3e-7 * root + 1e-12) << t;
    }
    EXPECT_EQ(RandomStream::CubeRoot(0), 0.0f);
    // This input lies between 0 and the first grid step of about 9.5e-7, where the loop has no
    // point.
    EXPECT_NEAR(RandomStream::CubeRoot(6e-8f), std::cbrt(6e-8), 1e-9);
}

}  // namespace
