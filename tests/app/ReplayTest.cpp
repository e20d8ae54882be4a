#include "app/Replay.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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

TEST_F(ReplayTest, AReplayLeavesThePlayersProgressAlone) {
    int status = -1;
    Run(Record("seeker", File("run.rec")), status);
    ASSERT_EQ(status, 0) << Stderr();
    Engine::Prefs::Reload();
    const int level = Engine::Prefs::GetInt("Level", 1);
    std::ifstream analytics(File("analytics.jsonl"));
    const std::string before((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());

    Run(Replay(File("run.rec")), status);
    EXPECT_EQ(status, 0) << Stderr();
    Engine::Application::SetDataPath(File(""));
    Engine::Prefs::Reload();
    EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), level);
    std::ifstream after(File("analytics.jsonl"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
}

}  // namespace
