/*
 * Checks the easing curves in two stages. A table of precomputed values and a few targeted tests
 * first pin down the scalar calls: Evaluate01, the named curve functions and the pointers Get
 * returns. The batch call is then compared bit for bit with those scalar functions, once through
 * Evaluate and once through EvaluatePortable, so a batch failure means the two forms disagree, not
 * that the formula is wrong. Curves are walked by number from 0 to 31, which relies on the table
 * having one row per enumerator in enumeration order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "toolkit/utilities/EasingUtility.h"

namespace {

using Orlemby::Utilities::Ease;
using Orlemby::Utilities::EasingUtility;

// Marks the table entries where a curve has no real value. It compares unequal even to itself, so
// such entries are tested with std::isnan.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// One time on each side of the unit range plus its ends and quarters, all exact in binary, so the
// inputs add no rounding of their own.
constexpr std::array<float, 7> kTimes{-0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f};

// Columns pair with kTimes by position only. A row given too few numbers still compiles and is
// filled up with zeros, so a new time needs a new value in every row.
struct CurveRow {
    Ease ease;
    std::array<float, 7> values;  // at kTimes
};

// Worked out in double precision from the curves' formulas, independently of the code.
const CurveRow kCurves[] = {
    {Ease::Linear, {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
    {Ease::Spring, {0.0f, 0.0f, 0.663336709f, 1.0510158f, 0.986345141f, 1.0f, 1.0f}},
    {Ease::EaseInQuad, {0.0625f, 0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f, 1.5625f}},
    {Ease::EaseOutQuad, {-0.5625f, 0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f, 0.9375f}},
    {Ease::EaseInOutQuad, {0.125f, 0.0f, 0.125f, 0.5f, 0.875f, 1.0f, 0.875f}},
    {Ease::EaseInCubic, {-0.015625f, 0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f, 1.953125f}},
    {Ease::EaseOutCubic, {-0.953125f, 0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f, 1.015625f}},
    {Ease::EaseInOutCubic, {-0.0625f, 0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f, 1.0625f}},
    {Ease::EaseInQuart, {0.00390625f, 0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f, 2.44140625f}},
    {Ease::EaseOutQuart, {-1.44140625f, 0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f, 0.99609375f}},
    {Ease::EaseInOutQuart, {0.03125f, 0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f, 0.96875f}},
    {Ease::EaseInQuint, {-0.0009765625f, 0.0f, 0.0009765625f, 0.03125f, 0.237304688f, 1.0f, 3.05175781f}},
    {Ease::EaseOutQuint, {-2.05175781f, 0.0f, 0.762695312f, 0.96875f, 0.999023438f, 1.0f, 1.00097656f}},
    {Ease::EaseInOutQuint, {-0.015625f, 0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 1.015625f}},
    {Ease::EaseInSine, {0.0761204675f, 0.0f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.0f, 1.38268343f}},
    {Ease::EaseOutSine, {-0.382683432f, 0.0f, 0.382683432f, 0.707106781f, 0.923879533f, 1.0f, 0.923879533f}},
    {Ease::EaseInOutSine, {0.146446609f, -0.0f, 0.146446609f, 0.5f, 0.853553391f, 1.0f, 0.853553391f}},
    {Ease::EaseInExpo,
     {0.000172633492f, 0.0009765625f, 0.00552427173f, 0.03125f, 0.176776695f, 1.0f, 5.65685425f}},
    {Ease::EaseOutExpo,
     {-4.65685425f, 0.0f, 0.823223305f, 0.96875f, 0.994475728f, 0.999023438f, 0.999827367f}},
    {Ease::EaseInOutExpo,
     {1.525878906e-05f, 0.00048828125f, 0.015625f, 0.5f, 0.984375f, 0.999511719f, 0.999984741f}},
    {Ease::EaseInCirc, {0.0317541634f, -0.0f, 0.0317541634f, 0.133974596f, 0.338562172f, 1.0f, kNaN}},
    {Ease::EaseOutCirc, {kNaN, 0.0f, 0.661437828f, 0.866025404f, 0.968245837f, 1.0f, 0.968245837f}},
    {Ease::EaseInOutCirc, {0.0669872981f, -0.0f, 0.0669872981f, 0.5f, 0.933012702f, 1.0f, 0.933012702f}},
    {Ease::EaseInBounce, {-0.64453125f, 0.0f, 0.02734375f, 0.234375f, 0.52734375f, 1.0f, 0.52734375f}},
    {Ease::EaseOutBounce, {0.47265625f, 0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f, 1.64453125f}},
    {Ease::EaseInOutBounce, {-1.1171875f, 0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f, 2.1171875f}},
    {Ease::EaseInBack, {-0.148560937f, -0.0f, -0.0641365625f, -0.0876975f, 0.182590312f, 1.0f, 2.61780469f}},
    {Ease::EaseOutBack,
     {-1.61780469f, 2.220446049e-16f, 0.817409688f, 1.0876975f, 1.06413656f, 1.0f, 1.14856094f}},
    {Ease::EaseInOutBack, {-0.549045531f, -0.0f, -0.0996818437f, 0.5f, 1.09968184f, 1.0f, 1.54904553f}},
    {Ease::EaseInElastic,
     {8.631674575e-05f, 0.0f, -0.00552427173f, -0.015625f, 0.0883883476f, 1.0f, 2.82842712f}},
    {Ease::EaseOutElastic, {-1.82842712f, 0.0f, 0.911611652f, 1.015625f, 1.00552427f, 1.0f, 0.999913683f}},
    {Ease::EaseInOutElastic, {1.525878906e-05f, 0.0f, -0.0078125f, 0.5f, 1.0078125f, 1.0f, 0.999984741f}},
};

// Casts without a range check, so tests can walk the curves by number and also form values such as
// 32 and -1 that name no curve.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

TEST(EasingUtility, EveryCurveMatchesItsFormulaInsideAndOutsideTheUnitRange) {
    // A new curve changes this count and needs a row here. The loops further down that run to a
    // literal 32 must grow with it.
    ASSERT_EQ(std::size(kCurves), 32u);
    for (size_t row = 0; row < std::size(kCurves); ++row) {
        const CurveRow& c = kCurves[row];
        // Stops the test at the first row out of place, since each later row would probably be
        // misplaced too and the failures would name the wrong curve.
        ASSERT_EQ(static_cast<size_t>(c.ease), row) << "table is in enumeration order";
        for (size_t i = 0; i < kTimes.size(); ++i) {
            const float actual = EasingUtility::Evaluate01(c.ease, kTimes[i]);
            const float expected = c.values[i];
            // A separate branch is needed because a difference involving not-a-number is never
            // within a tolerance, so EXPECT_NEAR would fail even when both sides agree.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << "curve " << row << " at t=" << kTimes[i];
            } else {
                // The tolerance is absolute up to magnitude 1 and relative above it: 1e-5 for an
                // expected 0.25, about 5.7e-5 for 5.65685425.
                EXPECT_NEAR(actual, expected, 1e-5f * std::max(1.0f, std::abs(expected)))
                    << "curve " << row << " at t=" << kTimes[i];
            }
        }
    }
}

TEST(EasingUtility, OnlyLinearAndSpringClamp) {
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Linear, 1.5f), 1.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Linear, -0.5f), 0.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Spring, 3.0f), 1.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Spring, 0.0f), 0.0f);
    // The contrast case: 1.5 squared is 2.25, so this curve runs on past its end where the two
    // above are held at 0 or 1.
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseInQuad, 1.5f), 2.25f);
}

// The rising curve follows 2^(10(t-1)), which is 2^-10 at t=0 and not 0; the falling one mirrors
// it and ends at 1 - 2^-10. The in-out curve halves each piece, so its gap is 2^-11. A caller that
// needs the exact end value cannot get it from these curves alone.
TEST(EasingUtility, ExponentialCurvesStopShortOfTheirEnds) {
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseInExpo, 0.0f), 0x1p-10f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseInExpo, 1.0f), 1.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseOutExpo, 0.0f), 0.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseOutExpo, 1.0f), 1.0f - 0x1p-10f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseInOutExpo, 0.0f), 0x1p-11f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseInOutExpo, 1.0f), 1.0f - 0x1p-11f);
}

TEST(EasingUtility, ElasticAndBounceCurvesLandExactlyOnTheirEnds) {
    const float start = 3.0f, end = -7.25f;
    for (auto f :
         {&EasingUtility::EaseInElastic, &EasingUtility::EaseOutElastic, &EasingUtility::EaseInOutElastic}) {
        EXPECT_EQ(f(start, end, 0.0f), start);
        // Written as the sum because start + (end - start) can round away from end for some pairs.
        // Here 3 + (-10.25) is exactly -7.25.
        EXPECT_EQ(f(start, end, 1.0f), start + (end - start));
    }
    // EXPECT_FLOAT_EQ allows four units in the last place, so the bounce ends are held a little
    // less tightly than the elastic ones above.
    EXPECT_FLOAT_EQ(EasingUtility::EaseOutBounce(start, end, 0.0f), start);
    EXPECT_FLOAT_EQ(EasingUtility::EaseOutBounce(start, end, 1.0f), end);
    EXPECT_FLOAT_EQ(EasingUtility::EaseInBounce(start, end, 1.0f), end);
}

TEST(EasingUtility, BackCurvesDipBelowStartAndOvershootEnd) {
    // The minimum starts above the curve's first value and the maximum at 0, so sampled points
    // replace both.
    float minValue = 1, minAt = 0, maxValue = 0;
    for (int i = 0; i <= 1000; ++i) {
        // Dividing the counter avoids the drift of repeatedly adding 0.001, and the last sample is
        // exactly 1.
        const float t = i / 1000.0f;
        const float in = EasingUtility::Evaluate01(Ease::EaseInBack, t);
        if (in < minValue) minValue = in, minAt = t;
        maxValue = std::max(maxValue, EasingUtility::Evaluate01(Ease::EaseOutBack, t));
    }
    // The table's values fit 2.70158t^3 - 1.70158t^2, whose lowest point is about -0.1 at t =
    // 3.40316 / 8.10474, or 0.42. The ease-out curve is its mirror image and peaks near 1.1, so
    // both limits leave a small margin.
    EXPECT_LT(minValue, -0.09f);
    EXPECT_NEAR(minAt, 0.42f, 0.01f);
    EXPECT_GT(maxValue, 1.09f);
    EXPECT_FLOAT_EQ(EasingUtility::Evaluate01(Ease::EaseOutBack, 1.0f), 1.0f);
}

TEST(EasingUtility, CircularCurvesAreNotANumberOutsideTheirDomain) {
    // The closed interval on which the curve's square root has a non-negative argument; at lo and
    // hi themselves the root is of zero.
    struct Domain {
        Ease ease;
        float lo, hi;
    };
    // Ease-in takes the root of 1 - t^2, so t lies in -1..1. Ease-out uses t - 1, which shifts
    // that to 0..2. The in-out curve works on 2t and 2t - 2 in its halves, giving -0.5 and 1.5.
    for (const Domain& d : {Domain{Ease::EaseInCirc, -1.0f, 1.0f}, Domain{Ease::EaseOutCirc, 0.0f, 2.0f},
                            Domain{Ease::EaseInOutCirc, -0.5f, 1.5f}}) {
        EXPECT_FALSE(std::isnan(EasingUtility::Evaluate01(d.ease, d.lo)));
        EXPECT_FALSE(std::isnan(EasingUtility::Evaluate01(d.ease, d.hi)));
        EXPECT_TRUE(std::isnan(EasingUtility::Evaluate01(d.ease, d.lo - 0.01f)));
        EXPECT_TRUE(std::isnan(EasingUtility::Evaluate01(d.ease, d.hi + 0.01f)));
    }
}

TEST(EasingUtility, EveryCurveScalesToAnyRangeAndIsFlatForAnEmptyOne) {
    for (int i = 0; i < 32; ++i) {
        const auto f = EasingUtility::Get(EaseAt(i));
        for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
            const float shape = EasingUtility::Evaluate01(EaseAt(i), t);
            // Going from 5 down to 1 covers a descending range: a shape of 0.25 gives 5 - 4 * 0.25
            // = 4.
            EXPECT_NEAR(f(5.0f, 1.0f, t), 5.0f - 4.0f * shape, 1e-5f) << "curve " << i << " at t=" << t;
            // With start equal to end the shape is multiplied by zero, so even curves that
            // overshoot stay at 2. This needs a finite shape, which the times within 0..1 give.
            EXPECT_NEAR(f(2.0f, 2.0f, t), 2.0f, 1e-6f) << "curve " << i << " at t=" << t;
        }
    }
}

TEST(EasingUtility, GetIndexesTheTableAndRejectsUnknownCurves) {
    // Compares function addresses for the last and the first enumerator, and the throws below take
    // the values just beyond each.
    EXPECT_EQ(EasingUtility::Get(Ease::EaseInOutElastic), &EasingUtility::EaseInOutElastic);
    EXPECT_EQ(EasingUtility::Get(Ease::Linear), &EasingUtility::Linear);
    EXPECT_THROW(EasingUtility::Get(EaseAt(32)), std::out_of_range);
    EXPECT_THROW(EasingUtility::Get(EaseAt(-1)), std::out_of_range);
    EXPECT_THROW(EasingUtility::Evaluate01(EaseAt(32), 0.5f), std::out_of_range);
}

// The sine curves' batch works their waves out in its own arithmetic and leaves the values the
// library may round the other way to the library: on a dense grid of 0..1 (where the library's
// sinf and cosf round some 13,700 values per curve away from the nearest float), each value is
// still the curve's own, to the bit, on both paths. (Every float in 0..1 is checked by
// app/tools/EasingSineCheck.cpp, run by hand.)
TEST(EasingUtility, SineBatchGivesTheLibrarysValuesOnADenseGrid) {
    // A power of two, so each i / Steps is exact in a float and the grid has 1,048,577 distinct
    // values, both ends included.
    constexpr int Steps = 1 << 20;
    std::vector<float> values(Steps + 1);
    for (int i = 0; i <= Steps; ++i) values[i] = static_cast<float>(i) / Steps;
    std::vector<float> out(values.size());
    for (const Ease ease : {Ease::EaseInSine, Ease::EaseOutSine, Ease::EaseInOutSine}) {
        const EasingUtility::Function one = EasingUtility::Get(ease);
        for (const bool portable : {false, true}) {
            if (portable)
                Orlemby::Utilities::EasingDetail::EvaluatePortable(ease, 0.0f, 1.0f, values, out);
            else
                EasingUtility::Evaluate(ease, 0.0f, 1.0f, values, out);
            // Mismatches are counted and reported once per curve and path, as a failure for each
            // of a million points would swamp the output.
            int differing = 0;
            float first = 0.0f;
            // Comparing bits tells -0 from 0, which == would not. The counter is only touched on a
            // mismatch, so first keeps the earliest differing input.
            for (size_t i = 0; i < values.size(); ++i)
                if (std::bit_cast<uint32_t>(out[i]) != std::bit_cast<uint32_t>(one(0.0f, 1.0f, values[i])) &&
                    differing++ == 0)
                    first = values[i];
            EXPECT_EQ(differing, 0) << "curve " << static_cast<int>(ease) << (portable ? " (portable)" : "")
                                    << ", the first at " << first;
        }
    }
}

// The sine curves' batch works in chunks and leaves some values to the curve's scalar call:
// seeded random runs of every length from 0 to 200 and some longer ones (across the chunks'
// edges), from random places in a pool of values in 0..1, outside it, -0, denormals, the floats
// beside 1, infinities and not-a-number, on the unit range and random ones. Each value must be
// the curve's own, to the bit, on both paths.
TEST(EasingUtility, SineBatchGivesTheCurvesValuesOnRandomRunsAcrossItsChunks) {
    // The fixed seed makes a failing run repeatable with the same standard library.
    std::mt19937 random(2027);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), wide(-2.0f, 3.0f), range(-10.0f, 10.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // 0.99999994 and 1.0000001 are the floats next to 1, and 1e-40 is denormal.
    const float specials[] = {0.0f, -0.0f, 1.0f, 0.99999994f, 1.0000001f, 1e-40f, -1e-30f, kNaN, inf, -inf};
    std::vector<float> pool(4096);
    for (float& v : pool) {
        const unsigned kind = random() % 8;
        // About one value in eight is wide, one in eight special and the rest ordinary, so odd
        // values land among ordinary neighbours.
        v = kind == 0 ? wide(random) : kind == 1 ? specials[random() % std::size(specials)] : unit(random);
    }
    for (const Ease ease : {Ease::EaseInSine, Ease::EaseOutSine, Ease::EaseInOutSine}) {
        const EasingUtility::Function one = EasingUtility::Get(ease);
        for (size_t run = 0; run < 260; ++run) {
            // Runs 0 to 200 use their own number as the length; the other 59 draw one below 1500.
            const size_t length = run <= 200 ? run : random() % 1500;
            // The + 1 lets a run end exactly at the pool's end: length 200 has 3897 possible
            // starts, 0 to 3896. Lengths stay below the pool's 4096, so the subtraction cannot
            // wrap.
            const size_t from = random() % (pool.size() - length + 1);
            const std::span<const float> values(pool.data() + from, length);
            const bool unitRange = run % 2 == 0;
            // Drawn before the loop over paths, so both paths get identical input.
            const float start = unitRange ? 0.0f : range(random), end = unitRange ? 1.0f : range(random);
            for (const bool portable : {false, true}) {
                std::vector<float> out(length);
                if (portable)
                    Orlemby::Utilities::EasingDetail::EvaluatePortable(ease, start, end, values, out);
                else
                    EasingUtility::Evaluate(ease, start, end, values, out);
                for (size_t i = 0; i < length; ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(out[i]),
                              std::bit_cast<uint32_t>(one(start, end, values[i])))
                        << "curve " << static_cast<int>(ease) << (portable ? " (portable)" : "") << ", run "
                        << run << " from " << start << " to " << end << " at " << values[i];
            }
        }
    }
}

// The batch call is built to vectorise; each value must be the curve's own one, to the bit, for
// every curve and range, inside and outside 0..1, at the ends, the halves' edges, the bounce
// arcs' edges, -0, infinities and not-a-number (some of which end up in the scalar tail).
TEST(EasingUtility, BatchEvaluationGivesEveryCurvesOwnValuesToTheBit) {
    std::vector<float> values;
    for (int i = -400; i <= 1400; ++i) values.push_back(static_cast<float>(i) / 1000.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // Neighbours of 0.5 and of the bounce edges at 1/2.75, 2/2.75 and 2.5/2.75 (0.90909...) matter
    // because one last bit there decides which piece of a curve applies.
    for (float v : {0.0f, -0.0f, 1.0f, 0.5f, 0.49999997f, 0.50000006f, 0.99999994f, 1.0000001f, 1e-30f,
                    1.0f / 2.75f, 2.0f / 2.75f, 0.90909088f, 0.90909094f, 0.9090909f, kNaN, inf, -inf})
        values.push_back(v);
    struct Range {
        float start, end;
    };
    // The -0 start matters to a bit comparison: -0 + 0 gives 0 while -0 + -0 stays -0. The others
    // cover descending, sign-crossing, empty and short ranges.
    for (const Range r : {Range{0.0f, 1.0f}, Range{-0.0f, 1.0f}, Range{2.0f, -3.0f}, Range{-1.5f, 7.25f},
                          Range{4.0f, 4.0f}, Range{2.0f, 3.0f}}) {
        for (int e = 0; e < 32; ++e) {
            // The call as this processor runs it (with wider registers where it has them), and
            // the loops every processor runs.
            for (const bool portable : {false, true}) {
                std::vector<float> out(values.size());
                if (portable)
                    Orlemby::Utilities::EasingDetail::EvaluatePortable(EaseAt(e), r.start, r.end, values,
                                                                       out);
                else
                    EasingUtility::Evaluate(EaseAt(e), r.start, r.end, values, out);
                const EasingUtility::Function one = EasingUtility::Get(EaseAt(e));
                for (size_t i = 0; i < values.size(); ++i)
                    ASSERT_EQ(std::bit_cast<uint32_t>(out[i]),
                              std::bit_cast<uint32_t>(one(r.start, r.end, values[i])))
                        << "curve " << e << (portable ? " (portable)" : "") << " from " << r.start << " to "
                        << r.end << " at " << values[i];
            }
        }
    }
    std::vector<float> out(3);
    // The output is also too short here, so this fixes the order of the checks: an unknown curve
    // is reported before a size mismatch.
    EXPECT_THROW(EasingUtility::Evaluate(EaseAt(32), 0, 1, values, out), std::out_of_range);
    EXPECT_THROW(EasingUtility::Evaluate(Ease::Linear, 0, 1, values, out), std::invalid_argument);
    EasingUtility::Evaluate(Ease::Linear, 0, 1, {}, {});  // nothing to do
}

}  // namespace
