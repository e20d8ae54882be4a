/*
 * Plays the same four seeded matches three ways, in one process run, with three workers and as two
 * shards, and requires the same match lines and the same report file each time. The serial run
 * comes first and is the yardstick for the others. Preferences and the map rotation outlive a run,
 * so the test puts the rotation back before the workers start and accounts for the level that has
 * already risen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/Sweep.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "game/MapManager.h"
#include "game/Settings.h"
#include "tests/support/SceneTest.h"

namespace {

// Whole sweeps of real matches, played the ways a designer may spread them.
class SweepTest : public ::testing::Test {
protected:
    SweepTest() {
        Engine::Application::SetDataPath(_data.Path());
        // Comes after the data path is set, so that the preferences are those of this test's empty
        // directory.
        Engine::Prefs::Reload();
        App::RegisterScenes();
    }
    // The current options are global; resetting them keeps one test's sweep from reaching the
    // next.
    ~SweepTest() override { App::SetCurrentOptions({}); }

    App::Options Sweep(int matches) const {
        App::Options o;
        o.headless = o.autoplay = true;
        o.matches = matches;
        o.seed = 20261224;
        o.jobs = 1;
        return o;
    }
    std::string File(const std::string& name) const { return (_data.Path() / name).string(); }
    static std::string Read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The run's standard output.
    static std::string Run(const App::Options& options, int& status) {
        testing::internal::CaptureStdout();
        status = App::RunSweep(options);
        return testing::internal::GetCapturedStdout();
    }

private:
    TestSupport::TempDir _data;
};

TEST_F(SweepTest, WorkersAndMergedShardsGiveTheLinesAndReportOfOneRun) {
    int status = -1;
    const int rotationBefore = MapManager::ReloadCount();
    App::Options one = Sweep(4);
    one.report = File("one.json");
    const std::string serial = Run(one, status);
    ASSERT_EQ(status, 0);
    // No role is set, so the roles alternate and the even match 4 is a hider's.
    ASSERT_NE(serial.find("match 4 role=hider "), std::string::npos) << serial;
    ASSERT_NE(serial.find("summary seeker: "), std::string::npos) << serial;
    const int levelAfterOne = Engine::Prefs::GetInt("Level", 1);
    const int rotationAfterOne = Settings::MapRotation();
    // The workers' run starts where the serial one did.
    MapManager::SetReloadCount(rotationBefore);
    Settings::SetMapRotation(rotationBefore);

    App::Options workers = Sweep(4);
    workers.jobs = 3;
    workers.report = File("workers.json");
    EXPECT_EQ(Run(workers, status), serial);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read(File("workers.json")), Read(File("one.json")));
    // The workers' wins all reach the level counter, and the next load plays the map it would
    // after the serial run.
    Engine::Prefs::Reload();
    // The level is not put back between the runs, so the gains are compared. Starting from 1, a
    // serial run that ends at 3 has gained 2, and the workers must then end at 5.
    EXPECT_EQ(Engine::Prefs::GetInt("Level", 1) - levelAfterOne, levelAfterOne - 1);
    EXPECT_EQ(Settings::MapRotation(), rotationAfterOne);

    std::string shardLines;
    // Shard 2 plays first, and each shard's lines go in front of those gathered so far, which
    // restores match order. The text from "summary" on is cut from both sides, leaving only match
    // lines to compare.
    for (const char* shard : {"2", "1"}) {
        App::Options part = Sweep(4);
        part.shardIndex = std::stoi(shard);
        part.shardCount = 2;
        part.report = File(std::string("shard") + shard + ".json");
        const std::string out = Run(part, status);
        EXPECT_EQ(status, 0);
        shardLines = out.substr(0, out.find("summary")) + shardLines;
    }
    EXPECT_EQ(shardLines, serial.substr(0, serial.find("summary")));

    App::Options merge;
    merge.mergeReports = {File("shard2.json"), File("shard1.json")};
    merge.report = File("merged.json");
    EXPECT_EQ(App::MergeReports(merge), 0);
    EXPECT_EQ(Read(File("merged.json")), Read(File("one.json")));
    // The same shard twice overlaps itself in every match, so the merge must report failure.
    merge.mergeReports = {File("shard1.json"), File("shard1.json")};
    EXPECT_EQ(App::MergeReports(merge), 1);
}

}  // namespace
