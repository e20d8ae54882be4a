/*
 * Starts a JSON Lines file with a line cut off in mid-write, lets a sink append two events to it,
 * then reads every line back to show that both events are intact.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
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
        // The torn text ends without a newline. Had the sink written straight after it, the joined
        // line would end in '}', pass this filter and make parse throw.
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

}  // namespace
