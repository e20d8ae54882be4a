/*
 * Drives the seeker's countdown and the match timer with chosen frame lengths and checks their
 * states, events and label texts. A seeker reports each change through its own events and through
 * a class-wide one, which is what starts the timer. The fixture listens to the class-wide event
 * and collects the states in order, while recording labels keep the text frame by frame. The timer
 * tests load their scene through a builder and mostly raise the class-wide event by hand, so the
 * clock can be tested without a real countdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "tests/support/SceneTest.h"

using Engine::Fields::Apply;

namespace {

// Raises the class-wide seeker event as a seeker would, without a match around it.
class StandInSeeker : public Seeker {
public:
    // Inheriting from Seeker gives access to the event. Only its listeners hear of the state; no
    // seeker changes its own state and Seeker::Active is not touched.
    static void Raise(SeekerState state) { StaticStateChanged().Invoke(state); }
};

// A text label that records what it shows at the end of every frame.
class RecordingLabel : public Engine::Component {
public:
    // The label is made with the recorder, so builders can wire it before the scene runs.
    static RecordingLabel& Make(Engine::Scene& scene, std::string name) {
        auto& object = scene.CreateObject(std::move(name));
        auto& text = object.AddComponent<Engine::Text>();
        auto& recorder = object.AddComponent<RecordingLabel>();
        // The recorder does not own the label; both sit on the same object.
        recorder._label = &text;
        return recorder;
    }
    Engine::Text& label() { return *_label; }
    const std::string& Text() const { return _label->GetText(); }
    std::vector<std::string> writes;

protected:
    // Adds an entry even when the text has not changed, so the number of entries is the number of
    // frames and repeats show how long a text stayed.
    void LateFrame() override { writes.push_back(_label->GetText()); }

private:
    Engine::Text* _label = nullptr;
};

class SpineTest : public TestSupport::SceneTest {
protected:
    SpineTest() { Seeker::OnStaticStateChanged().Add(this, &SpineTest::Record); }
    // The event is static and outlives the fixture, so the listener must be removed here or a
    // later test would call into a destroyed object.
    ~SpineTest() override { Seeker::OnStaticStateChanged().Remove(this, &SpineTest::Record); }
    void Record(SeekerState s) { states.push_back(s); }

    // Each call replaces label and container, so they belong to the seeker made last.
    Seeker& MakeSeeker(int countdownSeconds = 3) {
        label = &RecordingLabel::Make(Scene(), "Countdown");
        container = &Create("Message");
        auto& seeker = Add<Seeker>("Seeker");
        Apply(seeker, {{"_countdownSeconds", countdownSeconds},
                       {"_countdownText", static_cast<Engine::Object*>(&label->label())},
                       {"_messageContainer", static_cast<Engine::Object*>(container)}});
        return seeker;
    }

    std::vector<SeekerState> states;
    RecordingLabel* label = nullptr;
    Engine::SceneObject* container = nullptr;
};

using S = SeekerState;

TEST_F(SpineTest, CountdownWritesThreeTwoOneAndSeeksOnTheFrameThreeSecondsHavePassed) {
    auto& seeker = MakeSeeker();
    std::vector<std::string> order;
    // The three handlers share one list to pin the order: the event for the particular change
    // comes before the general one.
    seeker.OnStartCounting().Add([&] { order.push_back("counting"); });
    seeker.OnStartSeeking().Add([&] { order.push_back("seeking"); });
    seeker.OnStateChanged().Add([&] { order.push_back("state"); });
    // Hidden first, so that finding it active below proves StartCountdown showed it.
    container->SetActive(false);

    seeker.StartCountdown();
    EXPECT_EQ(Seeker::Active(), &seeker);
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_TRUE(label->writes.empty());  // first write comes with the next frame
    EXPECT_EQ(order, (std::vector<std::string>{"counting", "state"}));

    // 0.5 s frames: 2.5, 2, 1.5, 1, 0.5 left, then 0 on the sixth frame.
    Step(5, 0.5f);
    EXPECT_EQ(seeker.State(), S::Counting);
    // The seconds left are rounded up: 2.5 gives 3, 2 and 1.5 give 2, 1 and 0.5 give 1.
    EXPECT_EQ(label->writes, (std::vector<std::string>{"Starting in 3", "Starting in 2", "Starting in 2",
                                                       "Starting in 1", "Starting in 1"}));
    Step(1, 0.5f);
    EXPECT_EQ(seeker.State(), S::Seeking);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_EQ(label->Text(), "Starting in 1");  // not written on the frame seeking begins
    EXPECT_EQ(states, (std::vector<S>{S::Counting, S::Seeking}));
    EXPECT_EQ(order, (std::vector<std::string>{"counting", "state", "seeking", "state"}));
    // Further frames must not announce Seeking again, so the list stays at two states.
    Step(3, 0.5f);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(SpineTest, ZeroCountdownSeeksOnTheFirstFrameWithoutText) {
    auto& seeker = MakeSeeker(0);
    seeker.StartCountdown();
    Step(1);
    EXPECT_EQ(seeker.State(), S::Seeking);
    // The frame that begins seeking writes no text, and here it is the only frame, so the label
    // stays empty.
    EXPECT_EQ(label->Text(), "");
}

TEST_F(SpineTest, StopDuringCountdownKeepsCountingButReleasesActive) {
    auto& seeker = MakeSeeker(1);
    int stopped = 0;
    seeker.OnStopSeeking().Add([&] { ++stopped; });
    seeker.StartCountdown();
    // Stop sets the state to Idle and clears Active but leaves the countdown running, so the 1 s
    // frame below still leads from Idle to Seeking.
    seeker.Stop();
    EXPECT_EQ(seeker.State(), S::Idle);
    EXPECT_EQ(Seeker::Active(), nullptr);
    EXPECT_EQ(stopped, 1);
    Step(1, 1.0f);
    EXPECT_EQ(seeker.State(), S::Seeking);
    EXPECT_EQ(states, (std::vector<S>{S::Counting, S::Idle, S::Seeking}));
}

TEST_F(SpineTest, StopOnAnotherSeekerLeavesActiveAlone) {
    auto& player = MakeSeeker();
    auto& ai = Add<Seeker>("AI");
    int stopped = 0;
    ai.OnStopSeeking().Add([&] { ++stopped; });
    player.StartCountdown();
    // This seeker never started, yet Stop still raises its stop event and announces Idle. Active
    // stays, because it points to the other seeker.
    ai.Stop();
    EXPECT_EQ(Seeker::Active(), &player);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(states, (std::vector<S>{S::Counting, S::Idle}));
}

TEST_F(SpineTest, RestartAndOvershootAndDestroy) {
    auto& seeker = MakeSeeker(3);
    seeker.StartCountdown();
    Step(1, 2.5f);
    // Only 0.5 s was left of the first countdown. Back at 3, another 2.5 s leaves 0.5 and the
    // seeker still counts; without the restart it would be seeking by then.
    seeker.StartCountdown();  // restarts from the full length
    Step(1, 2.5f);
    EXPECT_EQ(seeker.State(), S::Counting);
    Step(1, 10.0f);  // overshoot ends it on this frame
    EXPECT_EQ(seeker.State(), S::Seeking);
    EXPECT_EQ(states, (std::vector<S>{S::Counting, S::Counting, S::Seeking}));

    // Active is a static pointer, so it has to be cleared when its seeker goes, or it would
    // dangle.
    Scene().Destroy(seeker.Object());
    Step(1);
    EXPECT_EQ(Seeker::Active(), nullptr);
}

// Builds on the seeker fixture, so a test can put a real seeker beside the timer.
class TimerTest : public SpineTest {
protected:
    MatchTimer& MakeTimer(float seconds = 30) {
        timerLabel = &RecordingLabel::Make(Scene(), "TimerText");
        timerContainer = &Create("TimerContainer");
        auto& timer = Add<MatchTimer>("Timer");
        Apply(timer, {{"_text", static_cast<Engine::Object*>(&timerLabel->label())},
                      {"_timerTextContainer", static_cast<Engine::Object*>(timerContainer)},
                      {"_matchSeconds", seconds}});
        return timer;
    }
    RecordingLabel* timerLabel = nullptr;
    Engine::SceneObject* timerContainer = nullptr;
};

TEST_F(TimerTest, StartsOnSeekingFirstWrites29EndsOnZeroThenHides) {
    // The builder creates the timer as part of the scene, so Created runs at load.
    Load([this](Engine::Scene&) { MakeTimer(30); });
    // The builder returns nothing, so the timer is looked up in the loaded scene.
    auto* timer = Scene().FindComponent<MatchTimer>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timerContainer->ActiveSelf());

    StandInSeeker::Raise(S::Counting);
    Step(1);
    EXPECT_EQ(timerLabel->Text(), "");

    StandInSeeker::Raise(S::Seeking);
    // The event itself shows the container and sets the full time; no frame has to run first.
    EXPECT_TRUE(timerContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(timer->RemainingSeconds(), 30);
    Step(1, 0.5f);
    EXPECT_EQ(timerLabel->Text(), "29");  // truncated: never 30
    StandInSeeker::Raise(S::Idle);        // ignored
    // With the first frame this makes 59 frames, or 29.5 s. The 0.5 s left is cut to "0" while the
    // time is not yet up; the next frame reaches zero.
    Step(58, 0.5f);
    EXPECT_EQ(timerLabel->Text(), "0");
    EXPECT_FALSE(timer->TimeIsUp());
    Step(1, 0.5f);
    EXPECT_TRUE(timer->TimeIsUp());
    EXPECT_EQ(timerLabel->Text(), "0");
    EXPECT_FALSE(timerContainer->ActiveSelf());
    Step(3);
    EXPECT_EQ(timerLabel->Text(), "0");

    // Seeking again restarts the count; TimeIsUp stays.
    StandInSeeker::Raise(S::Seeking);
    Step(1, 0.25f);
    EXPECT_EQ(timerLabel->Text(), "29");
    EXPECT_TRUE(timer->TimeIsUp());
}

TEST_F(TimerTest, StopWithAndWithoutHide) {
    Load([this](Engine::Scene&) { MakeTimer(10); });
    auto* timer = Scene().FindComponent<MatchTimer>();
    StandInSeeker::Raise(S::Seeking);
    Step(1, 1.5f);
    // 10 - 1.5 leaves 8.5, which the five frames below must not change; the label shows it cut to
    // 8.
    timer->Stop(false);
    Step(5, 1.0f);
    EXPECT_FLOAT_EQ(timer->RemainingSeconds(), 8.5f);
    EXPECT_EQ(timerLabel->Text(), "8");
    EXPECT_TRUE(timerContainer->ActiveSelf());
    // Hiding works on a timer already stopped, and stopping by hand does not count as time being
    // up.
    timer->Stop(true);
    EXPECT_FALSE(timerContainer->ActiveSelf());
    EXPECT_FALSE(timer->TimeIsUp());

    StandInSeeker::Raise(S::Seeking);
    // The count restarts from 10, so this frame takes it to -10; the remaining time is not held at
    // zero.
    Step(1, 20.0f);  // overshoot
    EXPECT_TRUE(timer->TimeIsUp());
    EXPECT_LT(timer->RemainingSeconds(), 0);
}

TEST_F(TimerTest, AfterReloadOnlyTheNewTimerListens) {
    // The fixture's own listener is already in this number, so the checks compare with it rather
    // than with fixed counts.
    const int before = Seeker::OnStaticStateChanged().Count();
    Load([this](Engine::Scene&) { MakeTimer(); });
    EXPECT_EQ(Seeker::OnStaticStateChanged().Count(), before + 1);
    Load([this](Engine::Scene&) { MakeTimer(); });
    // Still one more than before, not two: the old timer's listener went with its scene.
    EXPECT_EQ(Seeker::OnStaticStateChanged().Count(), before + 1);
    Load([](Engine::Scene&) {});
    EXPECT_EQ(Seeker::OnStaticStateChanged().Count(), before);
}

TEST_F(TimerTest, SeekerCountdownStartsTheClock) {
    Load([this](Engine::Scene&) {
        MakeTimer(30);
        MakeSeeker(1);
    });
    auto* timer = Scene().FindComponent<MatchTimer>();
    Scene().FindComponent<Seeker>()->StartCountdown();
    // This frame ends the 1 s countdown and starts the clock, so the first second comes off in the
    // next one: 30 - 1 = 29.
    Step(1, 1.0f);
    EXPECT_TRUE(timerContainer->ActiveSelf());
    EXPECT_FLOAT_EQ(timer->RemainingSeconds(), 30);  // the timer ran before the seeker this frame
    Step(1, 1.0f);
    EXPECT_EQ(timerLabel->Text(), "29");
}

}  // namespace
