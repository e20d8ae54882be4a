// The frame cap on a clock of its own: what the pacer sleeps decides the frame rate.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/platform/FramePacer.h"

namespace {

struct FakeClock {
    double now = 100.0;
    std::vector<double> sleeps;
    Engine::FramePacer Pacer(double fps) {
        return Engine::FramePacer(
            fps, [this] { return now; },
            [this](double s) {
                sleeps.push_back(s);
                now += s;
            });
    }
};

TEST(FramePacer, InstantFramesAreHeldToTheRate) {
    FakeClock clock;
    auto pacer = clock.Pacer(60);
    for (int i = 0; i < 61; ++i) {
        clock.now += 0.002;  // the frame's own work
        pacer.EndFrame();
    }
    // 60 slots after the first frame: one second, whatever each frame cost.
    EXPECT_NEAR(clock.now - 100.0, 1.0 + 0.002, 1e-9);
    ASSERT_EQ(clock.sleeps.size(), 60u);
    for (double s : clock.sleeps) EXPECT_NEAR(s, 1.0 / 60 - 0.002, 1e-9);
}

TEST(FramePacer, ALateFrameIsMadeUpOnceAndAStallStartsANewSchedule) {
    FakeClock clock;
    auto pacer = clock.Pacer(50);  // 20 ms slots
    pacer.EndFrame();
    clock.now += 0.025;  // 5 ms over its slot: no sleep, the next slot is shorter
    pacer.EndFrame();
    EXPECT_TRUE(clock.sleeps.empty());
    clock.now += 0.005;
    pacer.EndFrame();
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_NEAR(clock.sleeps.back(), 0.010, 1e-9);
    // A stall of a second: no burst of short frames afterwards, full slots again.
    clock.now += 1.0;
    pacer.EndFrame();
    EXPECT_EQ(clock.sleeps.size(), 1u);
    pacer.EndFrame();
    EXPECT_NEAR(clock.sleeps.back(), 0.020, 1e-9);
}

TEST(FramePacer, NoCapSleepsNever) {
    for (double fps :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        FakeClock clock;
        auto pacer = clock.Pacer(fps);
        for (int i = 0; i < 10; ++i) pacer.EndFrame();
        EXPECT_TRUE(clock.sleeps.empty()) << fps;
        EXPECT_EQ(pacer.FramesPerSecond(), 0.0) << fps;
    }
    FakeClock clock;
    auto pacer = clock.Pacer(0);
    pacer.SetFramesPerSecond(30);
    pacer.EndFrame();
    pacer.EndFrame();
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_NEAR(clock.sleeps.back(), 1.0 / 30, 1e-9);
}

}  // namespace
