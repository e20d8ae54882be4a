// The pause window of the real game scene: what opens it, that the game's time stands still
// while it is open, and what its buttons do.

#include <gtest/gtest.h>

#include "app/Replay.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/Hider.h"
#include "game/MapManager.h"
#include "game/MatchTimer.h"
#include "game/PauseMenu.h"
#include "game/Seeker.h"
#include "game/Settings.h"
#include "tests/app/scenes/GameSceneFixture.h"

namespace {

// Each test brings a seeker match to its Seeking state, pauses it by key or by
// PauseMenu::PauseActiveScene, then acts through the window's buttons or Escape. Effects are read
// from outside the menu: the match clock, positions, a state hash, the time scale, the stored
// settings and the reload count. StartSeeking has to come first, because the other helpers look
// things up in the loaded scene. Input and window changes are given a frame or two of Step before
// they are checked.
class PauseTest : public TestSupport::GameSceneTest {
protected:
    // A seeker match whose clock is running: the player stands still, the bots flee.
    void StartSeeking() {
        App::Options options;
        options.role = "seeker";
        LoadGame(options);
        while (!Seeker::Active() || Seeker::Active()->State() != SeekerState::Seeking) Step();
        StepSeconds(1.0f);
    }
    PauseMenu& Menu() { return *Scene().FindComponent<PauseMenu>(); }
    // Calls the button's own click directly, with no pointer involved, so it doesn't show that a
    // touch would reach the button. A failed assert here leaves only this helper; the calling test
    // runs on, already marked as failed.
    void Click(const std::string& name) {
        auto* button =
            Object("Pause Window").GetTransform().Find(name)->Object().GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Click();
    }
};

struct Opener {
    const char* name;
    // A plain function pointer, so the lambdas given for it can't capture anything; the scripted
    // input is passed in instead.
    void (*open)(Engine::ScriptedInput&);
};

class PauseOpenTest : public PauseTest, public ::testing::WithParamInterface<Opener> {};

TEST_P(PauseOpenTest, OpensThePauseWindowAndStopsTheClock) {
    StartSeeking();
    MatchTimer& timer = *Manager().Timer();
    Hider& bot = *Manager().Hiders().front();
    ASSERT_FALSE(Showing("Pause Window"));

    GetParam().open(Input());
    Step(2);
    EXPECT_TRUE(Showing("Pause Window"));
    EXPECT_TRUE(Menu().IsPaused());
    // The baselines are taken after the two steps, once the pause holds; taken earlier, they would
    // count frames in which the match still ran.
    const float remaining = timer.RemainingSeconds();
    const Engine::Vector3 botAt = bot.GetTransform().Position();
    const Engine::Vector3 seekerAt = Seeker::Active()->GetTransform().Position();
    // Every body, agent, caught flag and the clock, as a replay compares them.
    const uint64_t state = App::StateHash(Runtime());
    StepSeconds(3.0f);
    // Compared exactly, without a tolerance: even one frame of running time in these three seconds
    // must fail.
    EXPECT_EQ(timer.RemainingSeconds(), remaining);
    EXPECT_EQ(bot.GetTransform().Position(), botAt);
    EXPECT_EQ(Seeker::Active()->GetTransform().Position(), seekerAt);
    EXPECT_EQ(App::StateHash(Runtime()), state);

    Click("Resume");
    Step(2);
    EXPECT_FALSE(Showing("Pause Window"));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    StepSeconds(1.0f);
    // One second has been played since resuming, so half a second is a loose bound: from 50 left,
    // the clock must read below 49.5.
    EXPECT_LT(timer.RemainingSeconds(), remaining - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, PauseOpenTest,
    ::testing::Values(Opener{"Escape", [](Engine::ScriptedInput& in) { in.Tap(Engine::KeyCode::Escape); }},
                      Opener{"BackKey", [](Engine::ScriptedInput& in) { in.Tap(Engine::KeyCode::Back); }},
                      Opener{"FocusLoss", [](Engine::ScriptedInput&) { PauseMenu::PauseActiveScene(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, EscapeAgainResumesAndFocusReturningDoesNot) {
    StartSeeking();
    PauseMenu::PauseActiveScene();
    Step(2);
    PauseMenu::PauseActiveScene();  // focus lost again once it came back: still one pause
    Step(2);
    EXPECT_TRUE(Showing("Pause Window"));
    Input().Tap(Engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(Showing("Pause Window"));
    // Also covers the doubled pause: had the second call stored the stopped scale as the one to
    // restore, time would still stand still here.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(PauseTest, RestartPlaysTheSameMapAgainWithTimeRunningAndSoundAndFullscreenToggleTheirSettings) {
    StartSeeking();
    Input().Tap(Engine::KeyCode::Escape);
    Step(2);
    const bool sound = Settings::SoundOn();
    Click("Sound");
    EXPECT_EQ(Settings::SoundOn(), !sound);
    auto* label = Object("Pause Window")
                      .GetTransform()
                      .Find("Sound")
                      ->GetChild(0)
                      .Object()
                      .GetComponent<Engine::Text>();
    // The label names the present state: if sound was on before the click, it is off now and the
    // off label shows.
    EXPECT_EQ(label->GetText(), sound ? PauseMenu::kSoundOffLabel : PauseMenu::kSoundOnLabel);
    Click("Sound");
    EXPECT_EQ(Settings::SoundOn(), sound);
    // Fullscreen is a setting too: the window follows it (and a phone's browser has no F11).
    const bool fullscreen = Settings::Fullscreen();
    Click("Fullscreen");
    EXPECT_EQ(Settings::Fullscreen(), !fullscreen);
    Click("Fullscreen");
    EXPECT_EQ(Settings::Fullscreen(), fullscreen);

    // Read with the match under way, since starting a match can itself move the count on.
    const int loads = MapManager::ReloadCount();
    const int map = Scene().FindComponent<MapManager>()->ActiveMapIndex();
    Click("Restart Match");
    Step(2);
    EXPECT_EQ(MapManager::ReloadCount(), loads) << "a restart is the same match, on the same map";
    // The manager is looked up again, as a pointer from before the restart might not outlive it.
    EXPECT_EQ(Scene().FindComponent<MapManager>()->ActiveMapIndex(), map);
    EXPECT_TRUE(Showing("Role Menu"));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Showing("Pause Window"));
}

TEST_F(PauseTest, QuitAsksTheApplicationToQuit) {
    StartSeeking();
    Input().Tap(Engine::KeyCode::Escape);
    Step(2);
    Click("Quit");
    Step();
    EXPECT_TRUE(Runtime().QuitRequested());
}

}  // namespace
