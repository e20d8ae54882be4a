#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/App.h"
#include "tests/support/SceneTest.h"

namespace {

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string MatchLines(const std::string& out) {
    std::istringstream in(out);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("match ", 0) == 0 || line.rfind("summary ", 0) == 0) lines += line + "\n";
    return lines;
}

class HeadlessScreenshotTest : public ::testing::Test {
protected:
    ~HeadlessScreenshotTest() override { App::SetCurrentOptions({}); }
    std::string File(const std::string& name) const { return (_data.Path() / name).string(); }
    // Each run in a data folder of its own, so that each starts on the first map.
    App::Options Match(const std::string& role, const std::string& folder) const {
        App::Options o;
        o.headless = o.autoplay = true;
        o.role = role;
        o.matches = 1;
        o.seed = 7;
        o.dataDir = File(folder);
        return o;
    }
    std::string Run(const App::Options& options) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(App::Run(options), 0);
        return testing::internal::GetCapturedStdout();
    }

private:
    TestSupport::TempDir _data;
};

}  // namespace

// A screenshot of a run of unknown length draws the screen of its last frame only (the picture
// itself is checked against a run told its length, in tests/CMakeLists.txt): the matches play
// as without it.
TEST_F(HeadlessScreenshotTest, MatchScreenshotChangesNoResult) {
    for (const std::string role : {"seeker", "hider"}) {
        SCOPED_TRACE(role);
        // A frame limit keeps both runs on the same loop (a plain --matches run is a sweep).
        App::Options limited = Match(role, role + "-plain");
        limited.frames = 1000000;
        const std::string plain = MatchLines(Run(limited));
        ASSERT_NE(plain.find("match 1 role=" + role), std::string::npos) << plain;
        App::Options shot = Match(role, role + "-shot");
        shot.frames = 1000000;
        shot.screenshot = File(role + ".png");
        EXPECT_EQ(MatchLines(Run(shot)), plain);
        EXPECT_GT(Bytes(shot.screenshot).size(), 1000u);
    }
}
