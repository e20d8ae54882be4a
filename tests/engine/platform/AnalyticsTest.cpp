/*
 * Drives the file analytics sink against a path in the data folder that already holds something
 * awkward. The first test reads the file back and parses it line by line. The second looks only at
 * Application's failure flag and the captured log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "tests/support/SceneTest.h"

namespace {

using AnalyticsTest = TestSupport::SceneTest;

TEST_F(AnalyticsTest, AnalyticsLinesSurviveATornLastLine) {
    const auto file = DataDir() / "analytics.jsonl";
    { std::ofstream(file) << R"({"event":"game_started","lev)"; }
    Engine::FileAnalyticsSink sink(file);
    sink.GameStarted("1");
    sink.GameFinished(true, 1.0f, "2", {});
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // A whole record may open with the same characters, so the missing closing brace marks the
        // torn one. Had the sink appended straight onto the fragment, the joined line would end in
        // a brace, reach parse and throw.
        if (line.rfind("{\"event\":\"game_started\",\"lev", 0) == 0 && line.back() != '}') continue;
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0]["level"], "1");
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["completed"], true);
    EXPECT_EQ(lines[1]["score"], 1.0);
    EXPECT_EQ(lines[1]["level"], "2");
    EXPECT_EQ(lines[1]["match"], lines[0]["match"]);
    EXPECT_TRUE(lines[1].contains("time"));
}

// A FIFO in the file's place is a save failure at once, not an append that waits for a reader.
TEST_F(AnalyticsTest, AFifoInTheFilesPlaceIsASaveFailureWithoutBlocking) {
    const auto file = DataDir() / "analytics.jsonl";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Engine::Application::ClearSaveFailure();
    Engine::FileAnalyticsSink sink(file);
    sink.GameStarted("1");
    EXPECT_TRUE(Engine::Application::SaveFailed());
    ASSERT_GE(log.Count(Engine::LogLevel::Error), 1);
    bool named = false;
    for (const std::string& m : log.Messages(Engine::LogLevel::Error))
        named = named || m.find("a FIFO, not a regular file") != std::string::npos;
    EXPECT_TRUE(named);
    // The flag is static state that outlives the sink, so it is cleared before and after.
    Engine::Application::ClearSaveFailure();
}

}  // namespace
