// The HUD of the real game scene as a player meets it: what it shows, what reads on any ground,
// and what it keeps across reloads.

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "engine/ui/Gui.h"
#include "game/Settings.h"
#include "tests/app/scenes/GameSceneFixture.h"
#include "toolkit/debug_utilities/FpsDisplay.h"

namespace {

class HudTest : public TestSupport::GameSceneTest {
protected:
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

}  // namespace
