/*
 * Plays whole matches of the real scene with the built-in player and checks what they leave
 * behind: the match records, their printed lines, the saved level and the analytics file. The
 * fixture installs a software device, then Play sets the options, loads the scene and steps it
 * until the run asks to quit. The tally it hands back belongs to the current match run. A separate
 * test checks the tally's sums and wording on records made by hand, with no scene at all.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/App.h"
#include "app/MatchSupervisor.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareDevice.h"
#include "game/MapManager.h"
#include "tests/support/SceneTest.h"

namespace {

class MatchRunTest : public TestSupport::SceneTest {
protected:
    MatchRunTest() {
        // Draws only what the game reads back (the hole mask), as the headless run does.
        auto device = std::make_shared<Engine::SoftwareDevice>();
        device->SetDrawToScreen(false);
        Engine::GraphicsDevice::SetCurrent(device);
        Engine::Screen::SetSize(540, 960);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>(device));
    }
    // The options are shared by the whole process, so they go back to their defaults before
    // another test runs.
    ~MatchRunTest() override { App::SetCurrentOptions({}); }

    // Plays through the real scene with the built-in player until the run quits.
    const App::MatchTally& Play(const std::string& role, int matches) {
        App::Options options;
        options.headless = options.autoplay = true;
        options.role = role;
        options.matches = matches;
        App::SetCurrentOptions(options);
        App::RegisterScenes();
        Runtime().LoadScene(0);
        // The frame count is only a cap, 3600 frames for each match, so that a run that never
        // quits fails the check below instead of looping forever.
        for (int frame = 0; frame < 60 * 60 * matches && !Runtime().QuitRequested(); ++frame) Step();
        EXPECT_TRUE(Runtime().QuitRequested());
        return App::CurrentMatchRun()->Tally();
    }
};

TEST_F(MatchRunTest, SeekerRoleAutoplayPlaysTwoMatchesOnConsecutiveMaps) {
    {
        const std::string role = "seeker";
        // The reload count is kept across tests in the same process, so only its growth from here
        // on means anything.
        const int mapBefore = MapManager::ReloadCount();
        const auto& tally = Play(role, 2);
        ASSERT_EQ(tally.Records().size(), 2u);
        const std::regex line(
            R"(match \d+ role=(seeker|hider) map=\d+ result=(win|loss) caught=\d+/\d+ seconds=\d+\.\d message=".+")");
        int wins = 0;
        for (const auto& r : tally.Records()) {
            EXPECT_EQ(r.role, role);
            EXPECT_TRUE(std::regex_match(App::MatchLine(r), line)) << App::MatchLine(r);
            wins += r.win ? 1 : 0;
        }
        // Consecutive matches show consecutive maps.
        EXPECT_EQ(MapManager::ReloadCount(), mapBefore + 2);
        EXPECT_NE(tally.Records()[0].map, tally.Records()[1].map);
        // The level starts at 1 and rises by one for each win, while a loss leaves it alone: one
        // win and one loss give 2, two wins give 3.
        EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), 1 + wins);
        EXPECT_NE(tally.SummaryLine().find(role + ": wins=" + std::to_string(wins)), std::string::npos);

        std::ifstream in(DataDir() / "analytics.jsonl");
        // Whatever is not game_started counts as finished, so an event of a third kind would also
        // push that count past 2.
        int started = 0, finished = 0;
        for (std::string text; std::getline(in, text);) {
            const auto j = nlohmann::json::parse(text);
            (j["event"] == "game_started" ? started : finished)++;
            EXPECT_EQ(j["role"], role);
        }
        EXPECT_EQ(started, 2);
        EXPECT_EQ(finished, 2);
    }
}

TEST_F(MatchRunTest, HiderRoleAutoplayFinishes) {
    const auto& tally = Play("hider", 1);
    ASSERT_EQ(tally.Records().size(), 1u);
    EXPECT_EQ(tally.Records()[0].role, "hider");
}

TEST(MatchTally, SummaryCountsPerRoleAndPerMap) {
    App::MatchTally tally;
    tally.Add({1, "seeker", 0, "Meadow", true, 6, 6, 20.0f, "All hiders found!"});
    tally.Add({2, "seeker", 1, "Walls", false, 4, 6, 33.0f, "2 players escaped you"});
    tally.Add({3, "hider", 0, "Meadow", false, 1, 6, 12.5f, "You have been caught"});
    EXPECT_EQ(tally.SummaryLine(), "summary seeker: wins=1 losses=1 | hider: wins=0 losses=1");
    // Three records on two maps make two lines. Map 0 has one match for each role, so its averages
    // are those matches' own figures: 6.0 caught for the seeker, 1.0 for the hider.
    const auto lines = tally.MapLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        "summary map=0 (Meadow) | seeker: wins=1 losses=0 caught_avg=6.0/6 seconds_avg=20.0 | hider: wins=0 "
        "losses=1 caught_avg=1.0/6 seconds_avg=12.5");
    EXPECT_EQ(
        App::MatchLine(tally.Records()[1]),
        "match 2 role=seeker map=1 result=loss caught=4/6 seconds=33.0 message=\"2 players escaped you\"");
}

}  // namespace
