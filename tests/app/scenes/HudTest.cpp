// The HUD of the real game scene as a player meets it: what it shows, what reads on any ground,
// and what it keeps across reloads.

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "game/Hider.h"
#include "game/HintFade.h"
#include "game/OffscreenTargetIndicator.h"
#include "game/Seeker.h"
#include "game/Settings.h"
#include "tests/app/scenes/GameSceneFixture.h"
#include "toolkit/debug_utilities/FpsDisplay.h"

namespace {

class HudTest : public TestSupport::GameSceneTest {
protected:
    void StartSeeking(const std::string& role = "seeker") {
        App::Options options;
        options.role = role;
        LoadGame(options);
        while (!Seeker::Active() || Seeker::Active()->State() != SeekerState::Seeking) Step();
    }
    // The text of a window's or the HUD's direct child.
    std::string TextOf(const std::string& parent, const std::string& child) {
        Engine::Transform* t = Object(parent).GetTransform().Find(child);
        return t ? t->Object().GetComponent<Engine::Text>()->GetText() : "(no " + child + ")";
    }
    Orlemby::DebugUtilities::FpsDisplay& Fps() {
        return *Scene().FindComponent<Orlemby::DebugUtilities::FpsDisplay>();
    }
    // The frame-rate line drawn by the last GUI pass, if any.
    const Engine::GuiLabel* FpsLine() {
        for (const auto& label : Engine::Gui::Labels())
            if (label.text.rfind("FPS: ", 0) == 0) return &label;
        return nullptr;
    }
};

TEST_F(HudTest, FrameRateKeyShowsABackedReadoutKeptAcrossReloadsAndLaunches) {
    LoadGame();
    Step(2);
    EXPECT_EQ(FpsLine(), nullptr);
    Input().Tap(Engine::KeyCode::F3);
    Step(2);
    const Engine::GuiLabel* line = FpsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->style.background.a, 0.3f) << "the readout needs a backing to read on light ground";
    EXPECT_TRUE(Settings::ShowFrameRate());

    Manager().ReloadScene();
    Step(2);
    EXPECT_TRUE(Fps().IsEnabled()) << "Next match must keep the readout";
    EXPECT_NE(FpsLine(), nullptr);

    Engine::Prefs::Reload();  // as the next launch reads the file
    EXPECT_TRUE(Settings::ShowFrameRate());
    Input().Tap(Engine::KeyCode::F3);
    Step(2);
    EXPECT_EQ(FpsLine(), nullptr);
    Engine::Prefs::Reload();
    EXPECT_FALSE(Settings::ShowFrameRate());
}

// The match loop of a run is made once per runtime, so each role gets its own.
class HintTest : public HudTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HintTest, FadesAfterAFewSecondsWithItsBacking) {
    {
        const std::string role = GetParam();
        App::Options options;
        options.role = role;
        LoadGame(options);
        const std::string window = role == "seeker" ? "Seeker Window" : "Hider Window";
        auto* hint = Object(window).GetTransform().Find("Hint");
        auto* backing = Object(window).GetTransform().Find("Hint Backing");
        ASSERT_TRUE(hint && backing) << role;
        StepSeconds(1.0f);
        auto alpha = [](Engine::Transform* t) {
            return t->Object().GetComponent<Engine::Graphic>()->GetColor().a;
        };
        EXPECT_GT(alpha(hint), 0.9f) << role;
        EXPECT_GT(alpha(backing), 0.3f) << role;
        StepSeconds(6.0f);
        EXPECT_TRUE(Showing(window)) << role;
        EXPECT_EQ(alpha(hint), 0.0f) << role;
        EXPECT_EQ(alpha(backing), 0.0f) << role;
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoles, HintTest, ::testing::Values("seeker", "hider"));

TEST_F(HudTest, SeekerHintStatesTheCatchRuleInOneLine) {
    StartSeeking();
    const std::string hint = TextOf("Seeker Window", "Hint");
    EXPECT_EQ(hint.find('\n'), std::string::npos);
    EXPECT_NE(hint.find("cone"), std::string::npos) << hint;
    EXPECT_NE(hint.find("grass"), std::string::npos) << hint;
}

TEST_F(HudTest, AWinShowsTheLevelReachedAndTheArrowGoesWithTheMatch) {
    StartSeeking();
    StepSeconds(0.5f);
    for (const auto& hider : Manager().Hiders()) hider->SetCaught(true);
    StepSeconds(1.0f);
    ASSERT_TRUE(Manager().IsGameOver());
    EXPECT_TRUE(Showing("Won Window"));
    EXPECT_EQ(TextOf("Won Window", "Level Reached"), "Level 2 reached");
    EXPECT_EQ(TextOf("HUD", "Level"), "Level 2");
    const auto* indicator = Scene().FindComponent<OffscreenTargetIndicator>();
    EXPECT_EQ(indicator->Target(), nullptr);
    EXPECT_FALSE(Object("Arrow Canvas").GetTransform().Find("Arrow")->Object().ActiveSelf());
}

}  // namespace
