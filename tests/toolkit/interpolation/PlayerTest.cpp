/*
 * Drives a Player with chosen time steps and checks which callbacks ran, at what play time, and
 * where their entry objects ended up. Recorder starts the player and turns a callback into a
 * recorded play time, so many expectations are plain lists of seconds. PlayerAccess compares entry
 * addresses between the scheduled queue and the pool. The later tests call back into the player
 * from inside a step: scheduling, clearing, throwing and nesting Update. A scene component covers
 * the Update overload that takes no step.
 */
#include "toolkit/interpolation/Player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/SceneTest.h"

namespace Orlemby::Interpolation {
// Which entry object sits where, to see the pool hand back its oldest entries first.
struct PlayerAccess {
    static std::vector<const Player::TimedAction*> Scheduled(const Player& p) { return List(p._callbacks); }
    static std::vector<const Player::TimedAction*> Pooled(const Player& p) { return List(p._pool); }

private:
    template <class Queue>
    static std::vector<const Player::TimedAction*> List(const Queue& q) {
        // The raw pointers serve as identities to compare; the player keeps ownership of the
        // entries.
        std::vector<const Player::TimedAction*> out;
        for (const auto& entry : q) out.push_back(entry.get());
        return out;
    }
};
}  // namespace Orlemby::Interpolation

namespace {

using Orlemby::Interpolation::Player;
using Orlemby::Interpolation::PlayerAccess;

// A playing player that records the play time of every call.
struct Recorder {
    Player player;
    std::vector<float> calls;
    Recorder() { player.Play(); }
    // The action captures this, so a Recorder has to stay in place for as long as its player may
    // call it.
    Player::Action Record() {
        return [this] { calls.push_back(player.SecondsPassed()); };
    }
    void Run(float seconds, float step) {
        // The small tolerance keeps rounding in the summed t from adding an extra step: Run(10,
        // 0.25f) makes 40 updates.
        for (float t = 0; t < seconds - 1e-4f; t += step) player.Update(step);
    }
};

TEST(Player, CountedEntryCallsAfterDelayPlusEachPeriodThenNeverAgain) {
    Recorder r;
    // With four arguments the third is the call count and the fourth the delay. The first call is
    // due at 0.5 + 1 = 1.5 s, then one per second until three are made.
    r.player.Call(r.Record(), 1, 3, 0.5f);
    r.Run(10, 0.25f);
    EXPECT_EQ(r.calls, (std::vector<float>{1.5f, 2.5f, 3.5f}));
}

TEST(Player, DelayLongerThanAPeriodIsKeptWhole) {
    Recorder r;
    // Due at 1.2 + 0.5 = 1.7 s and at 2.2 s, which steps of 0.25 s notice at 1.75 and 2.25.
    r.player.Call(r.Record(), 0.5f, 2, 1.2f);
    // With three arguments the last one is a delay and the entry repeats without end: 2 + 0.25 =
    // 2.25 s, then every 0.25 s. Both entries therefore record 2.25.
    r.player.Call(r.Record(), 0.25f, 2.0f);
    r.Run(3, 0.25f);
    EXPECT_EQ(r.calls, (std::vector<float>{1.75f, 2.25f, 2.25f, 2.5f, 2.75f, 3.0f}));
}

TEST(Player, LongStepCatchesUpEveryPeriodItCrossed) {
    Recorder counted;
    counted.player.Call(counted.Record(), 1, 3, 0.5f);
    // One step passes 1.5, 2.5 and 3.5 s, so all three calls happen inside this Update and the
    // count is used up.
    counted.player.Update(10);
    EXPECT_EQ(counted.calls.size(), 3u);
    counted.Run(5, 0.5f);
    EXPECT_EQ(counted.calls.size(), 3u);

    Recorder periodic;
    periodic.player.Call(periodic.Record(), 0.1f, 0);
    // Crosses 0.1, 0.2 and 0.3 s and leaves 0.05 s towards the next period. The next step reaches
    // 0.395 s, just short of 0.4, and the one after it 0.405.
    periodic.player.Update(0.35f);
    EXPECT_EQ(periodic.calls.size(), 3u);
    periodic.player.Update(0.045f);
    EXPECT_EQ(periodic.calls.size(), 3u);
    periodic.player.Update(0.01f);
    EXPECT_EQ(periodic.calls.size(), 4u) << "the phase of the period is kept across the long step";
}

TEST(Player, PeriodsAreRaisedToTheMinimum) {
    for (float seconds : {0.0f, -1.0f}) {
        Recorder r;
        r.player.Call(r.Record(), seconds, 0);
        r.player.Update(0.016f);
        // 160 calls in 0.016 s means a period of 0.0001 s. Without such a floor, a zero period
        // would never let the catch-up loop finish.
        EXPECT_EQ(r.calls.size(), 160u) << "period " << seconds;
    }
    Recorder once;
    once.player.Call(once.Record(), 0.5f, -2, 0);
    once.Run(3, 0.25f);
    EXPECT_EQ(once.calls.size(), 1u) << "a loop count below 1 counts as 1";
}

TEST(Player, PausedOrEmptyStepsChangeNothing) {
    Recorder r;
    int events = 0;
    float lastDelta = 0;
    r.player.OnUpdate().Add([&](float dt) { ++events, lastDelta = dt; });
    r.player.Call(r.Record(), 0.1f, 0);
    // Zero, negative and paused steps must neither raise the event nor move the clock nor count
    // towards a period.
    r.player.Update(0);
    r.player.Update(-1);
    r.player.Pause();
    r.player.Update(1);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(r.player.SecondsPassed(), 0);
    EXPECT_TRUE(r.calls.empty());
    r.player.Play();
    r.player.Update(0.05f);
    r.player.Update(0.05f);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(lastDelta, 0.05f) << "the event carries the step, not the total";
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(Player, StopRewindsFinishedEntriesWhilePauseKeepsTheirPlace) {
    Recorder r;
    r.player.Call(r.Record(), 1, 2, 0);
    r.Run(1.5f, 0.5f);
    r.player.Pause();
    r.player.Play();
    r.Run(0.5f, 0.5f);
    EXPECT_EQ(r.calls, (std::vector<float>{1.0f, 2.0f})) << "pause then play continues";

    // The entry has made both its calls; it stays scheduled but silent.
    r.Run(3, 0.5f);
    EXPECT_EQ(r.calls.size(), 2u);
    // Stop sets the clock and the entries' progress back without removing the entries, so the next
    // Play repeats calls at 1 and 2 s.
    r.player.Stop();
    EXPECT_FALSE(r.player.IsPlaying());
    EXPECT_EQ(r.player.SecondsPassed(), 0);
    r.player.Play();
    r.Run(2, 0.5f);
    EXPECT_EQ(r.calls, (std::vector<float>{1.0f, 2.0f, 1.0f, 2.0f}));
}

TEST(Player, ClearedEntriesAreReusedOldestFirst) {
    Player player;
    for (int i = 0; i < 3; ++i) player.Call([] {}, 1, 0);
    const auto first = PlayerAccess::Scheduled(player);
    player.ClearCallbacks();
    EXPECT_EQ(PlayerAccess::Pooled(player), first);
    EXPECT_EQ(player.ScheduledCount(), 0);

    // Counted and endless entries draw on the same pool, and the oldest object is taken first.
    player.Call([] {}, 1, 1, 0);
    player.Call([] {}, 1, 0);
    EXPECT_EQ(PlayerAccess::Scheduled(player), (std::vector{first[0], first[1]}));
    EXPECT_EQ(PlayerAccess::Pooled(player), (std::vector{first[2]}));
    player.Call([] {}, 1, 0);
    // The pool is empty after the previous call, so this entry needs a new object: three reused
    // plus one new make four.
    player.Call([] {}, 1, 0);
    EXPECT_EQ(player.PooledCount(), 0);
    EXPECT_EQ(player.ScheduledCount(), 4);
}

TEST(Player, ReusedCountedEntryStartsFresh) {
    Recorder r;
    r.player.Call(r.Record(), 0.5f, 1, 0);
    r.Run(2, 0.5f);
    r.player.ClearCallbacks();
    // Clearing does not rewind the clock, which stands at 2 s, so the calls fall at 2 + 1 + 0.5 =
    // 3.5 s and at 4 s. A call count left over from the old use would suppress them.
    r.player.Call(r.Record(), 0.5f, 2, 1);
    r.Run(3, 0.5f);
    EXPECT_EQ(r.calls, (std::vector<float>{0.5f, 3.5f, 4.0f}));
}

TEST(Player, CallbacksMayScheduleOnTheirOwnPlayerDuringAStep) {
    Recorder r;
    int added = 0;
    r.player.Call(
        [&] {
            r.calls.push_back(r.player.SecondsPassed());
            r.player.Call([&] { ++added; }, 0.25f, 1, 0);
        },
        0.5f, 2, 0);
    r.player.Call(r.Record(), 0.5f, 1, 0);
    r.player.Update(0.5f);
    EXPECT_EQ(r.calls.size(), 2u) << "the entry after the one that scheduled still runs";
    EXPECT_EQ(r.player.ScheduledCount(), 3);
    EXPECT_EQ(added, 0) << "a new entry counts from the next step";
    r.player.Update(0.25f);
    EXPECT_EQ(added, 1);
    // At 1 s the outer entry makes its second call and schedules another one. The first added
    // entry is finished but still counted, which gives four.
    r.player.Update(0.25f);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(r.player.ScheduledCount(), 4);
}

TEST(Player, ClearFromACallbackSilencesTheRestOfTheStep) {
    Recorder r;
    int later = 0, rescheduled = 0;
    r.player.Call(r.Record(), 0.001f, 0);  // a catch-up burst of 100 calls in a 0.1 s step
    r.player.Call(
        [&] {
            r.player.ClearCallbacks();
            r.player.Call([&] { ++rescheduled; }, 0.1f, 0);
        },
        0.05f, 0);
    r.player.Call([&] { ++later; }, 0.05f, 0);

    r.player.Update(0.1f);
    EXPECT_EQ(r.calls.size(), 100u);
    EXPECT_EQ(later, 0) << "an entry cleared earlier in the step is not called";
    EXPECT_EQ(r.player.ScheduledCount(), 1);
    // The three cleared entries are all in the pool, so the reschedule made a fourth object
    // instead of taking one cleared during the same step.
    EXPECT_EQ(r.player.PooledCount(), 3);
    r.player.Update(0.1f);
    EXPECT_EQ(rescheduled, 1);
    EXPECT_EQ(r.calls.size(), 100u);
}

TEST(Player, ClearFromACallbackStopsItsOwnBurst) {
    Recorder r;
    r.player.Call(
        [&] {
            r.calls.push_back(r.player.SecondsPassed());
            r.player.ClearCallbacks();
        },
        0.01f, 0);
    // The step covers 100 periods of 0.01 s, but the clear in the first call ends the burst.
    r.player.Update(1);
    EXPECT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.player.ScheduledCount(), 0);
}

TEST(Player, AThrowingCallbackInterruptsOnlyItsStep) {
    Recorder r;
    int after = 0;
    bool thrown = false;
    r.player.Call(
        [&] {
            if (thrown) return;
            // Set before the throw, so that a second invocation of this action would do nothing.
            thrown = true;
            r.player.Call([&] { ++after; }, 0.1f, 0);
            throw std::runtime_error("boom");
        },
        0.1f, 1, 0);
    r.player.Call([&] { ++after; }, 0.1f, 0);
    EXPECT_THROW(r.player.Update(0.1f), std::runtime_error);
    EXPECT_EQ(after, 0) << "later entries of that step are not evaluated";
    EXPECT_EQ(r.player.ScheduledCount(), 3) << "what the callback scheduled still joins";
    r.player.Update(0.1f);
    // One call each from the later entry and from the entry scheduled before the throw. The
    // interrupted step is not made up for the later entry, or there would be three.
    EXPECT_EQ(after, 2);
}

TEST(Player, NestedUpdateFromACallbackIsIgnored) {
    Recorder r;
    r.player.Call(
        [&] {
            r.calls.push_back(r.player.SecondsPassed());
            // If this ran, the clock would jump by 5 s and the callback would be entered again
            // from within itself.
            r.player.Update(5);
        },
        0.1f, 0);
    r.player.Update(0.1f);
    EXPECT_EQ(r.calls.size(), 1u);
    EXPECT_FLOAT_EQ(r.player.SecondsPassed(), 0.1f);
}

// Update() takes the frame's scaled time.
class PlayerDriver : public Engine::Component {
public:
    Player player;
    int calls = 0;

protected:
    // The callback is registered and the player started here, so that Frame only has to advance
    // it.
    void Created() override {
        player.Call([this] { ++calls; }, 0.5f, 0);
        player.Play();
    }
    void Frame() override { player.Update(); }
};

class PlayerInScene : public TestSupport::SceneTest {};

TEST_F(PlayerInScene, UpdateAdvancesByTheFrameTime) {
    auto& driver = Add<PlayerDriver>("Driver");
    // Four frames of 0.25 s make 1 s, which holds two periods of 0.5 s.
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(driver.player.SecondsPassed(), 1.0f);
    EXPECT_EQ(driver.calls, 2);
}

}  // namespace
