#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/App.h"
#include "tests/app/AppRunFixture.h"

namespace {

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using TestSupport::MatchLines;

class HeadlessScreenshotTest : public TestSupport::AppRunTest {
protected:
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
        int status = -1;
        std::string out = AppRunTest::Run(options, status);
        EXPECT_EQ(status, 0) << Stderr();
        return out;
    }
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
