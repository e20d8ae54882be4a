/*
 * Checks the legacy chain, in which a head owns a sequence of segments and At on a segment
 * evaluates the chain from its start up to that segment. Interpolate on a head sets up its first
 * segment, and Interpolate on a segment appends the next, each returning a reference for further
 * options. Some chains come from a fresh head, others are shared and rewritten on each request.
 * The last test covers AnimationCurve by itself: key order, tangents and the values outside the
 * keys.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/interpolation/legacy/Interpolator.h"

namespace Orlemby::Interpolation::Legacy {
// No operation sets a segment's curve; tests reach it directly to show that it is used.
struct InterpolableAccess {
    template <class T>
    static void SetCurve(Interpolable<T>& segment, AnimationCurve curve) {
        segment._options.SetCurve(std::move(curve));
    }
};
}  // namespace Orlemby::Interpolation::Legacy

namespace {

using Orlemby::Interpolation::AnimationCurve;
using Orlemby::Interpolation::LoopMode;
using Orlemby::Interpolation::Legacy::Interpolable;
using Orlemby::Interpolation::Legacy::InterpolableAccess;
using Orlemby::Interpolation::Legacy::InterpolableData;
using Orlemby::Interpolation::Legacy::Interpolator;
using Orlemby::Utilities::Ease;

// 0 -> 1 over 2 s (EaseInQuad), then 1 -> 0 over 1 s after a 0.5 s delay.
struct TwoSegments {
    // Members are initialised in declaration order, and the two references are obtained through
    // head, so head has to come first.
    Interpolable<float> head = Interpolator::Float();
    Interpolable<float>& first = head.Interpolate(0, 1, 2).WithEase(Ease::EaseInQuad);
    // The chain lasts 2 + 0.5 + 1 = 3.5 s; the delay lies between the two blends.
    Interpolable<float>& last = first.Interpolate(1, 0, 1).WithDelay(0.5f);
};

TEST(LegacyChain, AtWalksTheChainUpToTheSegmentAsked) {
    TwoSegments c;
    struct Row {
        float seconds;
        bool wrap;
        float value;
    };
    // At 1 s the ease gives 0.5 squared = 0.25, at 2.25 s the delay holds the start value 1, and 3
    // s is halfway through the second blend. With wrap the time is reduced by the 3.5 s length:
    // 4.5 becomes 1 and 6.5 becomes 3.
    for (const Row& row : {Row{-1, false, 0}, Row{1, false, 0.25f}, Row{2, false, 1}, Row{2.25f, false, 1},
                           Row{3, false, 0.5f}, Row{3.5f, false, 0}, Row{10, false, 0},
                           Row{4.5f, true, 0.25f}, Row{1, true, 0.25f}, Row{6.5f, true, 0.5f}}) {
        EXPECT_FLOAT_EQ(c.last.At(row.seconds, row.wrap), row.value)
            << "at " << row.seconds << " s, wrap " << row.wrap;
    }
    EXPECT_FLOAT_EQ(c.first.At(3, false), 1) << "segments after the one asked are ignored";
    // The wrap length is the 2 s of the first segment: 2.5 becomes 0.5 s, a quarter of the way,
    // and 0.25 squared is 0.0625.
    EXPECT_FLOAT_EQ(c.first.At(2.5f, true), 0.0625f) << "wrapping over the first segment only";
}

TEST(LegacyChain, LimitsAreAppliedToDurationDelayAndLoops) {
    auto head = Interpolator::Float();
    auto& instant = head.Interpolate(0, 1, 0);
    EXPECT_FLOAT_EQ(instant.At(0.0005f, false), 0.5f) << "a zero duration becomes 0.001 s";
    EXPECT_FLOAT_EQ(instant.At(0.001f, false), 1);

    // Interpolate on the same head reconfigures its first segment, so instant, delayed and looped
    // name one object. Each has to be checked before the next is set up.
    auto& delayed = head.Interpolate(0, 1, 2).WithDelay(-1);
    EXPECT_FLOAT_EQ(delayed.At(0, false), 0) << "a negative delay is stored as 0";

    auto& looped = head.Interpolate(0, 1, 1).WithLoops(0, LoopMode::PingPong);
    EXPECT_FLOAT_EQ(looped.At(0.5f, false), 0.5f) << "zero loops are one pass";
    // A second ping-pong pass would be back at 0 by now; a single pass holds its end value.
    EXPECT_FLOAT_EQ(looped.At(2, false), 1);

    InterpolableData data;
    data.SetDelay(-2);
    data.SetLoops(-5);
    EXPECT_EQ(data.Delay(), 0);
    EXPECT_EQ(data.Loops(), 1);
}

TEST(LegacyChain, LoopsWithRewindReturnToTheSource) {
    auto head = Interpolator::Float();
    auto& segment = head.Interpolate(0, 10, 1).WithLoops(2, LoopMode::Rewind);
    EXPECT_FLOAT_EQ(segment.At(0.5f, false), 5);
    EXPECT_FLOAT_EQ(segment.At(1.5f, false), 5);
    EXPECT_FLOAT_EQ(segment.At(2, false), 0);
    // Rewind ends on the source, so after both passes the held value is 0, not the target 10.
    EXPECT_FLOAT_EQ(segment.At(9, false), 0);
}

TEST(LegacyChain, ReconfiguringTheHeadResetsTheFirstSegmentButKeepsTheRest) {
    TwoSegments c;
    // The first segment now lasts 1 s, so the second one blends from 1.5 to 2.5 s; at 1.75 s it is
    // a quarter of the way from 1 to 0.
    auto& again = c.head.Interpolate(5, 6, 1);
    EXPECT_EQ(&again, &c.first);
    EXPECT_FLOAT_EQ(c.first.At(0.5f, false), 5.5f) << "options are reset: linear again";
    EXPECT_FLOAT_EQ(c.last.At(1.75f, false), 0.75f) << "the second segment is unchanged";
}

TEST(LegacyChain, AtOnAHeadIsRefused) {
    auto head = Interpolator::Float();
    EXPECT_THROW(head.At(0, false), std::logic_error);
    // Having a segment makes no difference: At has to be asked of a segment, not of the head.
    head.Interpolate(0, 1, 1);
    EXPECT_THROW(head.At(0, true), std::logic_error);
}

TEST(LegacyChain, SharedChainsAreRewrittenWhileFreshOnesAreIndependent) {
    // This chain is static and outlives the test, so a later request for the same value type finds
    // the segment appended here.
    auto& shared = Interpolator::Interpolate(0.0f, 1.0f, 1.0f);
    auto& second = shared.Interpolate(1, 2, 1);
    auto& again = Interpolator::Interpolate(10.0f, 20.0f, 1.0f);
    EXPECT_EQ(&again, &shared);
    EXPECT_FLOAT_EQ(second.At(1.5f, false), 1.5f) << "appended segments survive a rewrite";
    EXPECT_FLOAT_EQ(shared.At(0.5f, false), 15);

    auto a = Interpolator::Float();
    auto b = Interpolator::Float();
    EXPECT_FLOAT_EQ(a.Interpolate(0, 1, 1).At(0.5f, false), 0.5f);
    EXPECT_FLOAT_EQ(b.Interpolate(0, 3, 1).At(0.5f, false), 1.5f);
}

TEST(LegacyChain, EveryValueTypeHasItsHeads) {
    auto v3 = Interpolator::Vector3();
    EXPECT_EQ(v3.Interpolate({0, 0, 0}, {2, 4, 6}, 1).At(0.5f, false), Engine::Vector3(1, 2, 3));
    auto c32 = Interpolator::Color32();
    // 200 + 55 * 1.099 is about 260 and wraps to 4 in a byte channel.
    EXPECT_EQ(
        c32.Interpolate({200, 0, 0, 0}, {255, 0, 0, 0}, 1).WithEase(Ease::EaseOutBack).At(0.6f, false).r, 4);
    auto& shared = Interpolator::InterpolateColor({0, 0, 0, 1}, {1, 1, 1, 1}, 2);
    EXPECT_EQ(shared.At(1, false), Engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The addresses are compared as untyped pointers, so the check compiles whatever the two
    // segment types are.
    EXPECT_NE(static_cast<const void*>(&shared),
              static_cast<const void*>(&Interpolator::Interpolate(Engine::Vector4(0), Engine::Vector4(1), 1)))
        << "colours and 4-vectors keep separate shared chains";
    const Engine::Quaternion q = Interpolator::Interpolate(Engine::QuaternionIdentity,
                                                           glm::angleAxis(1.0f, Engine::Vector3(1, 0, 0)), 1)
                                     .At(0.5f, false);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
}

TEST(LegacyChain, ACurveReplacesTheEase) {
    auto head = Interpolator::Float();
    auto& segment = head.Interpolate(0, 10, 1).WithEase(Ease::EaseInQuad);
    InterpolableAccess::SetCurve(segment, AnimationCurve::Linear(0, 1, 1, 0));
    // The curve falls from 1 to 0 and gives 0.75 at 0.25, hence 7.5. The ease would have given
    // 0.625.
    EXPECT_FLOAT_EQ(segment.At(0.25f, false), 7.5f);
}

TEST(AnimationCurve, HermiteSegmentsBetweenKeysAndHeldEnds) {
    const AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0);

    const auto line = AnimationCurve::Linear(1, 2, 3, 6);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0), 2);
    EXPECT_FLOAT_EQ(line.Evaluate(5), 6);

    const auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Flat tangents at both ends give 3t^2 - 2t^3, which is 0.1875 - 0.03125 at 0.25.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);

    // Keys given out of order are sorted; a tangent of 2 leaving 0 and arriving at 1.
    AnimationCurve curve{{1, 1, 0, 0}, {0, 0, 0, 2}};
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    // The end value contributes 0.5 at the midpoint, and the outgoing tangent contributes its
    // slope times 0.125.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f + 2 * 0.125f);
    // AddKey returns the index at which the key was sorted in, here between the keys at 0 and 1.
    EXPECT_EQ(curve.AddKey({0.5f, 9, 0, 0}), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 9);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent makes the segment a step that holds 3 until the next key is reached.
    const AnimationCurve step{{0, 3, 0, inf}, {1, 7, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 3);
    EXPECT_EQ(step.Evaluate(1), 7);
    EXPECT_TRUE(std::isnan(step.Evaluate(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
