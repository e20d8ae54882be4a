/*
 * Runs the game scene frame by frame in a headless session, once at a fixed time step up to a
 * frame limit and once from recorded frames made by hand. The fixture first sets up what a session
 * relies on: a data folder of the test's own, reloaded preferences, the registered scenes and a
 * fixed random seed. Step is then called until Done, or Frame once per recorded frame, and the
 * results are read back from the engine's screen, its clock and the pause menu.
 */
#include "app/HeadlessSession.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/Recording.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Screen.h"
#include "game/PauseMenu.h"
#include "tests/support/SceneTest.h"

namespace {

// The game scene in a session of its own, as a headless run, a replay or a sweep's match has it.
class HeadlessSessionTest : public ::testing::Test {
protected:
    HeadlessSessionTest() {
        // The path is set before the reload, so that the preferences are those of the test's own
        // folder.
        Engine::Application::SetDataPath(_data.Path());
        Engine::Prefs::Reload();
        App::RegisterScenes();
        Engine::Random::InitState(9);
    }

private:
    TestSupport::TempDir _data;
};

TEST_F(HeadlessSessionTest, StepsItsFixedTimeAndEndsAtItsFrameLimit) {
    App::HeadlessConfig config;
    config.options.headless = true;
    config.options.fixedDt = 0.05f;
    config.options.frames = 3;
    App::HeadlessSession session(config);
    EXPECT_EQ(Engine::Screen::Size(), App::kHeadlessScreen);
    int steps = 0;
    while (!session.Done()) {
        ++steps;
        const bool more = session.Step();
        // Step tells whether the run goes on: true after steps 1 and 2, false after step 3.
        EXPECT_EQ(more, steps < 3);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(session.Frames(), 3);
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), 0.15f, 1e-5f);
}

// A replay plays each recorded frame as it was: its screen, the pause before it, its frame time.
TEST_F(HeadlessSessionTest, ARecordedFrameBringsItsScreenPauseAndFrameTime) {
    App::HeadlessSession session({.options = {}, .screen = {480, 800}, .replay = true});
    EXPECT_EQ(Engine::Screen::Size(), Engine::Vector2Int(480, 800));
    const auto* menu = session.Runtime().ActiveScene().FindComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr);

    App::RecordedFrame frame;
    frame.deltaTime = 0.04f;
    frame.screen = {480, 800};
    session.Frame(frame);
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_NEAR(Engine::Time::TimeSinceStart(), 0.04f, 1e-5f);

    frame.screen = {800, 480};
    // The flag belongs to the frame that follows the pause, so this frame must leave the menu
    // paused; the first frame, without it, did not.
    frame.pausedBefore = true;
    session.Frame(frame);
    EXPECT_EQ(Engine::Screen::Size(), Engine::Vector2Int(800, 480));
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_EQ(session.Frames(), 2);
}

}  // namespace
