/*
 * Checks Tween as a clock over a keyed sequence of segments: Update advances a playing tween and
 * publishes the evaluated value, while Evaluate computes a value for a given time. RecordedTween
 * collects what is published, so the tests can tell a step that published nothing from one that
 * published a value. Further tests cover the limits of the sequence, such as empty, past the end
 * or looping, and then how each value type blends.
 */
#include "toolkit/interpolation/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Engine::LogLevel;
using Orlemby::Interpolation::Tween;
using Orlemby::Utilities::Ease;

// Compared with the captured log word for word, so it has to match the text that Tween logs.
constexpr const char* kEmptyWarning = "Trying to interpolate an empty Tween.";

// A float tween, 0 to 1 in one second, that records what it publishes.
struct RecordedTween {
    Tween<float> tween = Tween<>::Float();
    std::vector<float> published;
    RecordedTween() {
        tween[0].SetFrom(0).SetTo(1).SetDuration(1);
        tween.OnUpdate().Add([this](float v) { published.push_back(v); });
    }
};

TEST(Tween, StopsAndRewindsOnTheUpdateThatPassesTheEnd) {
    RecordedTween r;
    r.tween.Update(0.4f);
    EXPECT_TRUE(r.published.empty()) << "a stopped tween does not advance";
    r.tween.Play();
    r.tween.Update(0.4f);
    r.tween.Update(0.4f);
    // The clock would reach 1.2 s, past the 1 s length. This update publishes nothing, stops the
    // tween and rewinds it, hence two values from three updates.
    r.tween.Update(0.4f);
    ASSERT_EQ(r.published.size(), 2u);
    EXPECT_FLOAT_EQ(r.published[0], 0.4f);
    EXPECT_FLOAT_EQ(r.published[1], 0.8f);
    EXPECT_FALSE(r.tween.IsPlaying());
    EXPECT_EQ(r.tween.SecondsPassed(), 0);

    r.tween.Play();
    r.tween.Update(0.25f);
    EXPECT_FLOAT_EQ(r.published.back(), 0.25f) << "a later Play starts from the beginning";
}

TEST(Tween, LoopWrapsInsideTheEvaluationAndNeverStops) {
    RecordedTween r;
    r.tween.SetLoop(true);
    r.tween.Play();
    for (int i = 0; i < 3; ++i) r.tween.Update(0.4f);
    ASSERT_EQ(r.published.size(), 3u);
    // Only the evaluated time wraps, 1.2 - 1 = 0.2; the clock itself keeps counting to 1.2.
    EXPECT_NEAR(r.published[2], 0.2f, 1e-6f);
    EXPECT_TRUE(r.tween.IsPlaying());
    EXPECT_FLOAT_EQ(r.tween.SecondsPassed(), 1.2f);
}

TEST(Tween, PauseHoldsTheClockAndStopRewindsIt) {
    RecordedTween r;
    r.tween.Play();
    r.tween.Update(0.3f);
    r.tween.Pause();
    r.tween.Update(0.3f);
    EXPECT_FLOAT_EQ(r.tween.SecondsPassed(), 0.3f);
    r.tween.Play();
    r.tween.Update(0.3f);
    EXPECT_FLOAT_EQ(r.published.back(), 0.6f);
    r.tween.Stop();
    EXPECT_FALSE(r.tween.IsPlaying());
    EXPECT_EQ(r.tween.SecondsPassed(), 0);
    r.tween.Play();
    r.tween.Update(0.1f);
    EXPECT_FLOAT_EQ(r.published.back(), 0.1f);
}

TEST(Tween, SegmentsPlayInAscendingKeyOrder) {
    auto tween = Tween<>::Float();
    tween[5].SetFrom(10).SetTo(20).SetDuration(1);
    // Added second but played first, because -2 sorts before 5. At 1.5 s the tween is halfway
    // through the segment with key 5, from 10 to 20, which gives 15.
    tween[-2].SetFrom(0).SetTo(1).SetDuration(1);
    EXPECT_FLOAT_EQ(tween.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(tween.Evaluate(1.5f), 15);
}

TEST(Tween, EvaluateWalksTheSegmentsAndHoldsEachOnesStartThroughItsDelay) {
    auto tween = Tween<>::Float();
    tween[0].SetFrom(0).SetTo(1).SetDuration(1);
    tween[1].SetFrom(1).SetTo(3).SetDuration(1).SetDelay(0.5f);
    struct Row {
        float seconds, value;
    };
    // The second segment waits from 1 to 1.5 s and blends from 1.5 to 2.5 s, so 2 s is its
    // midpoint: 1 + 2 * 0.5 = 2. The end at 2.5 s still belongs to it, while 3 s is past the end
    // and gives 0, not the last value.
    for (const Row& row : {Row{-1, 0}, Row{0, 0}, Row{0.5f, 0.5f}, Row{1, 1}, Row{1.25f, 1}, Row{2, 2},
                           Row{2.5f, 3}, Row{3, 0}}) {
        EXPECT_FLOAT_EQ(tween.Evaluate(row.seconds), row.value) << "at " << row.seconds << " s";
    }
    EXPECT_FALSE(tween.IsPlaying()) << "Evaluate leaves the playing state alone";
}

TEST(Tween, IndexerCreatesOnceAndLengthensTheSequence) {
    auto tween = Tween<>::Float();
    auto& first = tween[0];
    first.SetTo(1).SetDuration(1);
    EXPECT_EQ(&tween[0], &first);
    EXPECT_EQ(tween.Evaluate(1.5f), 0) << "past the end";
    // Adds a second to the sequence, so 1.5 s, past the end a moment ago, now falls inside this
    // segment.
    tween[1].SetFrom(4).SetTo(4).SetDuration(1);
    EXPECT_EQ(tween.Evaluate(1.5f), 4);
}

TEST(Tween, SecondsPassedNeverGoesBelowZero) {
    RecordedTween r;
    r.tween.SetSecondsPassed(-3);
    EXPECT_EQ(r.tween.SecondsPassed(), 0);
    r.tween.SetSecondsPassed(0.5f);
    r.tween.Play();
    // 0.5 - 2 would be -1.5; the clock is held at 0, and the value there is still published.
    r.tween.Update(-2);
    EXPECT_EQ(r.tween.SecondsPassed(), 0);
    EXPECT_EQ(r.published.back(), 0);
}

TEST(Tween, EmptyTweenWarnsOnceAndStops) {
    Engine::LogCapture log;
    auto tween = Tween<>::Float();
    EXPECT_EQ(tween.Evaluate(1), 0);
    EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{kEmptyWarning});

    log.Clear();
    int calls = 0;
    tween.OnUpdate().Add([&](float) { ++calls; });
    tween.Play();
    tween.Update(0.1f);
    // The first update warned and stopped the tween, so this one does nothing, and the log holds a
    // single warning.
    tween.Update(0.1f);
    EXPECT_EQ(log.Messages(LogLevel::Warning), std::vector<std::string>{kEmptyWarning});
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(calls, 0);
}

TEST(Tween, LoopOverAnEmptyLengthStops) {
    auto tween = Tween<>::Float();
    // No duration is given, so the sequence has no length to wrap the time over. A looping tween
    // has to stop here instead of dividing by it.
    tween[0].SetTo(1);
    tween.SetLoop(true);
    tween.Play();
    tween.Update(0.1f);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST(Tween, Color32ChannelsWrapDuringAnOvershoot) {
    auto tween = Tween<>::Color32();
    tween[0].SetFrom({200, 0, 255, 255}).SetTo({255, 0, 255, 255}).SetDuration(1).SetEase(Ease::EaseOutBack);
    // EaseOutBack peaks near t = 0.6 at about 1.099: 200 + 55 * 1.099 is about 260.
    const Engine::Color32 peak = tween.Evaluate(0.6f);
    // A channel is a byte, so 260 wraps to 260 - 256 = 4. Blue starts and ends at 255, leaves no
    // difference to overshoot, and stays put.
    EXPECT_EQ(peak.r, 4);
    EXPECT_EQ(peak.b, 255);
    EXPECT_EQ(tween.Evaluate(1).r, 255);
    // At t = 0.1 the ease is about 0.409: 200 + 55 * 0.409 is about 222.5, stored as 222.
    EXPECT_EQ(tween.Evaluate(0.1f).r, 222) << "no wrap before the overshoot";
}

TEST(Tween, VectorAndColourTweensBlendPerComponentWithoutClamping) {
    auto vectors = Tween<>::Vector3();
    vectors[0].SetFrom({0, 2, -4}).SetTo({4, 2, 4}).SetDuration(2);
    // A quarter of the 2 s duration: 0 + 4 * 0.25 = 1, 2 unchanged, and -4 + 8 * 0.25 = -2.
    EXPECT_EQ(vectors.Evaluate(0.5f), Engine::Vector3(1, 2, -2));

    auto colours = Tween<>::Color();
    colours[0].SetFrom({0, 0, 0, 1}).SetTo({1, 1, 1, 1}).SetDuration(1).SetEase(Ease::EaseOutBack);
    // Float channels keep the overshoot of about 1.099, where the byte channels wrapped.
    EXPECT_GT(colours.Evaluate(0.6f).r, 1.05f);
}

TEST(Tween, QuaternionBlendStaysUnitAndTakesTheShorterArc) {
    const Engine::Quaternion a = Engine::QuaternionIdentity;
    const Engine::Quaternion b = glm::angleAxis(glm::radians(90.0f), Engine::Vector3(0, 1, 0));
    auto tween = Tween<>::Quaternion();
    tween[0].SetFrom(a).SetTo(b).SetDuration(1);
    const Engine::Quaternion half = tween.Evaluate(0.5f);
    // A plain blend of the components would have a length of about 0.924 at the midpoint.
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);

    // -b is the same rotation as b; blending toward it must not swing the long way round.
    tween[0].SetTo(-b);
    const Engine::Quaternion viaNegated = tween.Evaluate(0.5f);
    // The absolute value accepts either sign, since q and -q describe the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(viaNegated, half)), 1.0f, 1e-6f);
    EXPECT_EQ(tween.Evaluate(1), -b) << "the end value is handed back as stored";
}

}  // namespace
