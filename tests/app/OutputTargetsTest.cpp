#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "tests/app/AppRunFixture.h"

namespace {

using OutputTargetsTest = TestSupport::AppRunTest;

// A file the run writes at its end that can't be written there (a missing folder, a folder or a
// FIFO in its place) is told with its cause before anything is played, never after the run.
TEST_F(OutputTargetsTest, AnOutputThatCantBeWrittenIsToldBeforeTheRunPlays) {
    std::filesystem::create_directory(File("folder.json"));
    ASSERT_EQ(::mkfifo(File("fifo.json").c_str(), 0600), 0);
    struct Case {
        std::string flag, file, message;
    };
    const std::vector<Case> cases = {
        {"--report", File("missing/out.json"),
         "--report: can't write " + File("missing/out.json") + ": no folder " + File("missing")},
        {"--report", File("folder.json"), "a folder, not a regular file"},
        {"--report", File("fifo.json"), "a FIFO, not a regular file"},
        {"--screenshot", File("missing/shot.png"), "--screenshot: can't write"},
        {"--record", File("missing/run.rec"), "can't create the recording: no folder " + File("missing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag + " " + c.file);
        App::Options o;
        o.headless = o.autoplay = true;
        o.role = "seeker";
        o.matches = 2;
        o.seed = 3;
        o.dataDir = DataDir().string();
        if (c.flag == "--report") o.report = c.file;
        if (c.flag == "--screenshot") o.screenshot = c.file;
        if (c.flag == "--record") o.record = c.file;
        int status = -1;
        const std::string out = Run(o, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out.find("match 1 "), std::string::npos) << out;
        EXPECT_NE(Stderr().find(c.message), std::string::npos) << Stderr();
    }
    EXPECT_FALSE(std::filesystem::exists(File("missing")));
    EXPECT_TRUE(std::filesystem::is_fifo(File("fifo.json")));
}

}  // namespace
