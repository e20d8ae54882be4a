/*
 * Checks how an interpolator turns a time in seconds into a value. The delay is taken off, the
 * duration splits the rest into a pass number and a progress, the wrap mode decides how later
 * passes run, and an ease or a curve shapes the progress before the lerp function blends the two
 * ends. Much of the checking concerns the boundaries: before the start, between passes, at the
 * exact end and far beyond it.
 */
#include "toolkit/interpolation/Interpolator.h"

#include <gtest/gtest.h>

#include <limits>

#include "toolkit/interpolation/Lerp.h"

namespace Orlemby::Interpolation {
// No operation sets a curve; tests reach it directly to show that it shapes the progress.
struct InterpolatorAccess {
    template <class T>
    static void SetCurve(Interpolator<T>& interpolator, AnimationCurve curve) {
        interpolator._curve = std::move(curve);
    }
};
}  // namespace Orlemby::Interpolation

namespace {

using Orlemby::Interpolation::AnimationCurve;
using Orlemby::Interpolation::Interpolator;
using Orlemby::Interpolation::InterpolatorAccess;
using Orlemby::Interpolation::LoopMode;
using Orlemby::Utilities::Ease;
namespace Lerp = Orlemby::Interpolation::Lerp;

// Supplies only the blend function; all other settings keep their defaults, which the first test
// pins down.
Interpolator<float> FloatSegment() {
    return Interpolator<float>(&Lerp::Float);
}

struct TimeValue {
    float seconds;
    float value;
};

void ExpectValues(const Interpolator<float>& segment, std::initializer_list<TimeValue> table) {
    for (const TimeValue& row : table) {
        EXPECT_FLOAT_EQ(segment.Interpolate(row.seconds), row.value) << "at " << row.seconds << " s";
    }
}

TEST(Interpolator, DefaultsToOneLinearPassFromZero) {
    auto segment = FloatSegment();
    segment.SetTo(1).SetDuration(1);
    EXPECT_EQ(segment.Loops(), 1);
    EXPECT_EQ(segment.WrapMode(), LoopMode::Repeat);
    EXPECT_EQ(segment.Ease(), Ease::Linear);
    EXPECT_FALSE(segment.Curve().has_value());
    // Times before the start hold the first value and times past the end hold the last.
    ExpectValues(segment, {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {5, 1}});
}

TEST(Interpolator, PingPongTimingWithDelayAndThreePasses) {
    auto segment = FloatSegment();
    segment.SetFrom(0).SetTo(10).SetDelay(1).SetDuration(2).SetLoops(3).SetWrapMode(LoopMode::PingPong);
    // The passes run from 1 to 3 s up, 3 to 5 s down and 5 to 7 s up. At 6 s, (6 - 1) / 2 = 2.5
    // means halfway through the third pass, hence 5.
    ExpectValues(segment, {{0.5f, 0}, {1, 0}, {2, 5}, {3, 10}, {4, 5}, {5, 0}, {6, 5}, {7, 10}, {9, 10}});

    float remainder = -1;
    // The remainder is the time minus the end, 1 + 3 * 2 = 7: negative inside the segment, 0 at
    // the end, which still belongs to it, and positive after it.
    EXPECT_TRUE(segment.ContainsTime(7, remainder));
    EXPECT_EQ(remainder, 0);
    EXPECT_TRUE(segment.ContainsTime(2, remainder));
    EXPECT_EQ(remainder, -5);
    EXPECT_FALSE(segment.ContainsTime(7.5f, remainder));
    EXPECT_EQ(remainder, 0.5f);
}

TEST(Interpolator, RewindMirrorsTheEaseWhilePingPongReplaysIt) {
    auto segment = FloatSegment();
    segment.SetFrom(0).SetTo(1).SetDuration(1).SetLoops(2).SetEase(Ease::EaseInQuad);

    segment.SetWrapMode(LoopMode::Rewind);
    // At 1.25 s the second pass is a quarter done. Rewind eases the mirrored progress, 0.75² =
    // 0.5625; PingPong mirrors the eased one, 1 - 0.25² = 0.9375; Repeat gives 0.25² = 0.0625.
    ExpectValues(segment, {{0.5f, 0.25f}, {1.25f, 0.5625f}, {2, 0}, {3, 0}});
    segment.SetWrapMode(LoopMode::PingPong);
    ExpectValues(segment, {{0.5f, 0.25f}, {1.25f, 0.9375f}, {2, 0}, {3, 0}});
    segment.SetWrapMode(LoopMode::Repeat);
    ExpectValues(segment, {{1.25f, 0.0625f}, {2, 1}, {3, 1}});
}

TEST(Interpolator, RepeatRestartsAtEachPassBoundary) {
    auto segment = FloatSegment();
    segment.SetTo(1).SetDuration(1).SetLoops(2);
    EXPECT_NEAR(segment.Interpolate(0.999f), 1.0f, 0.002f);
    // An inner boundary belongs to the next pass, so the value falls back to 0; the final boundary
    // at 2 s keeps the end value.
    EXPECT_EQ(segment.Interpolate(1), 0);
    EXPECT_EQ(segment.Interpolate(2), 1);
    EXPECT_EQ(segment.Interpolate(100), 1);
}

TEST(Interpolator, LoopCountsBelowOneMeanASinglePass) {
    auto segment = FloatSegment();
    EXPECT_EQ(segment.SetLoops(0).Loops(), 1);
    EXPECT_EQ(segment.SetLoops(-3).Loops(), 1);
    EXPECT_EQ(segment.SetLoops(4).Loops(), 4);
}

TEST(Interpolator, PassIndexSaturatesInsteadOfWrapping) {
    // A quotient far beyond 32 bits must count as past the end, whatever the loop count.
    auto segment = FloatSegment();
    segment.SetFrom(2).SetTo(8).SetDuration(1e-30f).SetLoops(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(segment.Interpolate(1), 8);
    // An even number of ping-pong passes finishes where it began, so the final value is 2, not 8.
    segment.SetLoops(2).SetWrapMode(LoopMode::PingPong);
    EXPECT_EQ(segment.Interpolate(1), 2);
    // A zero duration jumps straight to the end value.
    segment.SetDuration(0).SetLoops(1);
    EXPECT_EQ(segment.Interpolate(0.5f), 8);
}

TEST(Interpolator, OvershootIsNotClampedButTheEndValueIsExact) {
    auto segment = FloatSegment();
    segment.SetFrom(0).SetTo(10).SetDuration(1).SetEase(Ease::EaseOutBack);
    // This ease runs past its target before settling, and the blend must let it through.
    EXPECT_GT(segment.Interpolate(0.6f), 10.5f);
    EXPECT_EQ(segment.Interpolate(1.5f), 10);
}

TEST(Interpolator, NegativeDelayStartsPartWay) {
    auto segment = FloatSegment();
    segment.SetTo(1).SetDuration(2).SetDelay(-1);
    // The segment began at -1 s, so at time 0 it is 1 s into its 2 s, and it ends at 1 s.
    EXPECT_FLOAT_EQ(segment.Interpolate(0), 0.5f);
    float remainder = 0;
    EXPECT_TRUE(segment.ContainsTime(1, remainder));
    EXPECT_FALSE(segment.ContainsTime(1.01f, remainder));
}

TEST(Interpolator, CurveTakesPrecedenceOverEase) {
    auto segment = FloatSegment();
    segment.SetTo(10).SetDuration(1).SetEase(Ease::EaseInQuad);
    // The last key sits at 0.5, so its value 1 holds from there on. The ease would give 0.25² * 10
    // = 0.625 at 0.25 s, clearly different from the curve's 5.
    InterpolatorAccess::SetCurve(segment, AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}});
    EXPECT_FLOAT_EQ(segment.Interpolate(0.25f), 5);  // halfway up the flat-ended curve
    EXPECT_FLOAT_EQ(segment.Interpolate(0.75f), 10);
}

}  // namespace
