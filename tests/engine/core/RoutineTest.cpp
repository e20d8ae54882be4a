/*
 * Tests coroutines started on a component: when they resume and what ends them. Waiter supplies
 * the routine bodies and labels each step with the current frame, so a test reads timing straight
 * from entries such as "next@2". The fixture puts one Waiter on an object "W"; a test starts
 * routines on it, advances frames with Step, then compares the steps, the hook journal or the
 * scheduler's count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/SceneTest.h"

using namespace Engine;
using ::testing::ElementsAre;
using TestSupport::Journal;

namespace {

// Notes the frame in which each step of its routines runs.
class Waiter final : public TestSupport::Recorder {
public:
    using Recorder::Recorder;
    // Kept apart from the hook journal so that hook lines do not mix with the routine's own.
    Journal steps;

    Routine NextFrames() {
        steps.push_back(Step("start"));
        co_await WaitNextFrame{};
        steps.push_back(Step("next"));
        co_await WaitNextFrame{};
        steps.push_back(Step("next"));
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        steps.push_back(Step("seconds"));
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back(Step("real"));
    }
    // The coroutine keeps only the reference and the pointer, so the wait object and the name must
    // outlive it.
    Routine EndOfFrame(const WaitForEndOfFrame& wait, const char* name) {
        co_await wait;
        // Goes to the hook journal, not to steps, so that its place among the frame's hooks can be
        // compared.
        Note(name);
    }
    Routine Child() {
        steps.push_back(Step("child"));
        co_await WaitNextFrame{};
        steps.push_back(Step("child done"));
    }
    Routine Parent() {
        co_await Child();
        steps.push_back(Step("parent"));
    }
    // Has no end of its own, so it shows whether something outside stopped it.
    Routine Forever() {
        for (;;) {
            steps.push_back(Step("tick"));
            co_await WaitNextFrame{};
        }
    }
    Routine Throws() {
        co_await WaitNextFrame{};
        // Thrown after a wait, so the exception comes out of a later resume and not out of the
        // first run inside StartRoutine.
        throw std::runtime_error("routine failed");
    }

private:
    std::string Step(const char* what) {
        return std::string(what) + "@" + std::to_string(Time::FrameCount());
    }
};

class Routines : public TestSupport::SceneTest {
protected:
    Journal journal;
    Waiter& waiter = Add<Waiter>("W", journal);
};

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    waiter.StartRoutine(waiter.NextFrames());
    EXPECT_THAT(waiter.steps, ElementsAre("start@0"));
    Step(3);
    EXPECT_THAT(waiter.steps, ElementsAre("start@0", "next@1", "next@2"));
    // The routine ran off its end in frame 2, so the scheduler holds nothing any more.
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(Routines, DelaysCountScaledOrRealTime) {
    // Each 0.02 s frame now counts 0.01 s scaled. The real wait of 0.05 s is over at 0.06 s, in
    // frame 3; the scaled 0.045 s at 0.05 s, in frame 5. Both delays lie between frame sums, so
    // rounding cannot shift the frame.
    Time::SetTimeScale(0.5f);
    waiter.StartRoutine(waiter.Seconds(0.045f));
    waiter.StartRoutine(waiter.RealSeconds(0.05f));
    Step(4, 0.02f);  // 0.08 s real, 0.04 s scaled
    EXPECT_THAT(waiter.steps, ElementsAre("real@3"));
    Step(2, 0.02f);
    EXPECT_THAT(waiter.steps, ElementsAre("real@3", "seconds@5"));
    Time::SetTimeScale(1);
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterTheGuiPassAndShareOneWaitObject) {
    const WaitForEndOfFrame wait;
    waiter.StartRoutine(waiter.EndOfFrame(wait, "first"));
    waiter.StartRoutine(waiter.EndOfFrame(wait, "second"));
    // Drops what was noted during setup, leaving the hooks of one frame.
    journal.clear();
    Step(1, 0.01f);
    EXPECT_THAT(journal,
                ElementsAre("W.FirstFrame", "W.Frame", "W.LateFrame", "W.DrawGui", "W.first", "W.second"));
}

TEST_F(Routines, AwaitingANestedRoutineWaitsForItsEnd) {
    waiter.StartRoutine(waiter.Parent());
    Step(3);
    // The child ends in frame 1, but the parent goes on only in the frame after.
    EXPECT_THAT(waiter.steps, ElementsAre("child@0", "child done@1", "parent@2"));
}

TEST_F(Routines, StopWithTheObjectNotWithTheComponent) {
    RoutineHandle handle = waiter.StartRoutine(waiter.Forever());
    Step(1);
    waiter.SetEnabled(false);  // a switched-off component's routines go on
    Step(1);
    EXPECT_TRUE(handle.IsRunning());
    waiter.Object().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    // Switching the object on again does not revive the routine: the two frames that follow add no
    // tick.
    waiter.Object().SetActive(true);
    Step(2);
    EXPECT_THAT(waiter.steps, ElementsAre("tick@0", "tick@1", "tick@2"));
    // Starting on an inactive object is refused.
    waiter.Object().SetActive(false);
    EXPECT_FALSE(waiter.StartRoutine(waiter.Forever()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(Routines, StopByHandleAndDestructionEndThem) {
    RoutineHandle a = waiter.StartRoutine(waiter.Forever());
    RoutineHandle b = waiter.StartRoutine(waiter.Forever());
    waiter.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    Scene().Destroy(waiter.Object());
    // The handle reports the end straight after Destroy, before another frame runs.
    EXPECT_FALSE(b.IsRunning());
    Step(1);
    EXPECT_EQ(Runtime().Routines().Count(), 0u);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    waiter.StartRoutine(waiter.Throws());
    RoutineHandle other = waiter.StartRoutine(waiter.Forever());
    // The throw comes in frame 1; the second frame shows that the scheduler still runs afterwards.
    Step(2);
    EXPECT_TRUE(other.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Entries().back().message.find("routine failed"), std::string::npos);
}

}  // namespace
