// The steer demo's scripted finger against the seeker as the game authors it: a brisk reversal
// turns the velocity past 90° within 0.25 s, the facing (which the cone follows) keeps within
// 15° of steady motion, and each side of a drawn square is driven within 10° of its direction.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/demos/SteerDemo.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"

namespace {

struct SteerScreen {
    int width, height;
};

class SteerDemoTest : public TestSupport::SceneTest, public testing::WithParamInterface<SteerScreen> {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }
};

TEST_P(SteerDemoTest, ReversalConeAndSquareAnswerTheFinger) {
    Engine::Screen::SetSize(GetParam().width, GetParam().height);
    Runtime().SetInputSource(nullptr);
    testing::internal::CaptureStdout();
    Load(App::BuildSteerDemo, "SteerDemo");
    int frames = 0;
    while (!Runtime().QuitRequested() && frames < 600) Step(), ++frames;
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(Runtime().QuitRequested()) << out;

    float reverse = -1, lag = -1, square = -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (std::sscanf(line.c_str(), "steer: reverse %f s, cone lag %f°, square error %f°", &reverse, &lag,
                        &square) == 3)
            break;
    ASSERT_GE(square, 0) << out;
    EXPECT_GT(reverse, 0);
    EXPECT_LE(reverse, 0.25f);
    EXPECT_LE(lag, 15);
    EXPECT_LE(square, 10);
}

INSTANTIATE_TEST_SUITE_P(Screens, SteerDemoTest,
                         testing::Values(SteerScreen{540, 960}, SteerScreen{360, 640}, SteerScreen{960, 540}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
