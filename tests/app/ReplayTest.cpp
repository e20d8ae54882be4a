#include "app/Replay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "tests/app/AppRunFixture.h"

namespace {

// Real matches recorded and played back through the command line's own entry point.
class ReplayTest : public TestSupport::AppRunTest {
protected:
    App::Options Record(const std::string& role, const std::string& file) const {
        App::Options o;
        o.headless = o.autoplay = true;
        o.role = role;
        o.matches = 1;
        o.seed = 424242;
        o.dataDir = DataDir().string();
        o.record = file;
        return o;
    }
    App::Options Replay(const std::string& file) const {
        App::Options o;
        o.replay = file;
        o.headless = true;
        return o;
    }
};

using TestSupport::MatchLines;

// The recording with the finger moved elsewhere at the first frame, from `from` on, in which it
// is held and moves; that frame's number.
int64_t Spoil(const std::string& in, const std::string& out, int64_t from) {
    std::ifstream source(in);
    std::ofstream spoiled(out);
    bool held = false;
    int64_t spoilt = 0;
    int64_t frame = 0;
    const std::regex at(R"("at":\[[^\]]*\])");
    for (std::string line; std::getline(source, line); ++frame) {
        if (line.find("\"p\":[1") != std::string::npos) held = true;
        if (line.find("\"p\":[0") != std::string::npos) held = false;
        if (spoilt == 0 && frame >= from && held && std::regex_search(line, at)) {
            line = std::regex_replace(line, at, R"("at":[3.0,3.0])");
            spoilt = frame;
        }
        spoiled << line << "\n";
    }
    return spoilt;
}

TEST_F(ReplayTest, AMatchInEachRolePlaysBackWithTheSameLinesAndStates) {
    for (const std::string role : {"seeker", "hider"}) {
        SCOPED_TRACE(role);
        int status = -1;
        const std::string recorded = Run(Record(role, File(role + ".rec")), status);
        ASSERT_EQ(status, 0) << Stderr();
        ASSERT_NE(recorded.find("match 1 role=" + role), std::string::npos) << recorded;
        const App::Recording recording = App::Recording::Read(File(role + ".rec"));
        EXPECT_EQ(recording.header.seed, 424242u);
        EXPECT_EQ(recording.header.role, role);

        const std::string replayed = Run(Replay(File(role + ".rec")), status);
        EXPECT_EQ(status, 0) << Stderr();
        EXPECT_EQ(MatchLines(replayed), MatchLines(recorded));
        EXPECT_NE(
            replayed.find(fmt::format("replay: {} frames, every state as recorded", recording.frames.size())),
            std::string::npos)
            << replayed;

        // A finger that went elsewhere: the replay names the frame where the states part. (The
        // autoplayed hider may reach its grass within the first second and then keep still.)
        const int64_t spoilt = Spoil(File(role + ".rec"), File(role + "-spoilt.rec"), 30);
        ASSERT_GT(spoilt, 0);
        Run(Replay(File(role + "-spoilt.rec")), status);
        EXPECT_EQ(status, 1);
        std::smatch m;
        ASSERT_TRUE(
            std::regex_search(Stderr(), m, std::regex(R"(replay: frame (\d+) differs from the recording)")))
            << Stderr();
        const int64_t differs = std::stoll(m[1]);
        EXPECT_GE(differs, spoilt);
        EXPECT_LE(differs, spoilt + 3);

        // A window sent to the background before frame 400 opens the pause window there, and
        // the clock stands still: a replay does what the recording says.
        {
            std::ifstream source(File(role + ".rec"));
            std::ofstream paused(File(role + "-paused.rec"));
            int64_t line = 0;
            for (std::string text; std::getline(source, text); ++line)
                paused << (line == 400 ? "{\"pause\":1," + text.substr(1) : text) << "\n";
        }
        Run(Replay(File(role + "-paused.rec")), status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(Stderr().find("replay: frame 400 differs from the recording"), std::string::npos)
            << Stderr();
    }
}

// A replay is a check, not play: without --data-dir and with it, the player's level, map
// rotation and analytics stay as they were.
TEST_F(ReplayTest, AReplayLeavesThePlayersProgressAlone) {
    int status = -1;
    Run(Record("seeker", File("run.rec")), status);
    ASSERT_EQ(status, 0) << Stderr();
    const auto read = [this](const std::string& name) {
        std::ifstream in(File(name));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string prefs = read("prefs.json");
    const std::string analytics = read("analytics.jsonl");
    ASSERT_NE(prefs.find("\"MapRotation\""), std::string::npos) << prefs;
    ASSERT_FALSE(analytics.empty());

    for (const bool dataDir : {false, true}) {
        SCOPED_TRACE(dataDir ? "with --data-dir" : "without --data-dir");
        App::Options replay = Replay(File("run.rec"));
        if (dataDir) replay.dataDir = DataDir().string();
        const std::string out = Run(replay, status);
        EXPECT_EQ(status, 0) << Stderr();
        EXPECT_NE(out.find("every state as recorded"), std::string::npos) << out;
        EXPECT_EQ(read("prefs.json"), prefs);
        EXPECT_EQ(read("analytics.jsonl"), analytics);
    }
}

// A recording cut short at a line's end (the run's last lines lost) is no success: the replay
// fails naming what is missing.
TEST_F(ReplayTest, ARecordingCutShortFailsTheReplay) {
    int status = -1;
    Run(Record("seeker", File("run.rec")), status);
    ASSERT_EQ(status, 0) << Stderr();
    std::ifstream in(File("run.rec"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines.back(), fmt::format("{{\"end\":{}}}", lines.size() - 2));
    for (const size_t keep : {size_t{1}, lines.size() / 2, lines.size() - 1}) {
        SCOPED_TRACE(keep);
        std::ofstream cut(File("cut.rec"));
        for (size_t i = 0; i < keep; ++i) cut << lines[i] << "\n";
        cut.close();
        const std::string out = Run(Replay(File("cut.rec")), status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out.find("every state as recorded"), std::string::npos) << out;
        EXPECT_NE(Stderr().find(
                      fmt::format("the recording ends after frame {} without its closing line", keep - 1)),
                  std::string::npos)
            << Stderr();
    }
}

}  // namespace
