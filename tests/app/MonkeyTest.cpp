#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "game/GameManager.h"
#include "tests/support/SceneTest.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/ui/WindowUI.h"

namespace {

class MonkeyTest : public TestSupport::SceneTest {
protected:
    void Drive(uint64_t seed) {
        _monkey = std::make_unique<App::Monkey>(seed);
        Input().SetDriver([this](Engine::ScriptedInput& in, const Engine::InputState& state) {
            _monkey->Drive(in, state);
        });
    }
    void TearDown() override {
        Input().SetDriver(nullptr);
        SceneTest::TearDown();
    }

private:
    std::unique_ptr<App::Monkey> _monkey;
};

// The touch input switched off with no window open leaves a player nothing to press: the monkey
// logs it as an error that names the seed to play again; with a window open it is no fault.
TEST_F(MonkeyTest, TouchInputLeftOffOutsideAWindowIsAnErrorNamingTheSeed) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "a window open" : "no window open");
        Load([](Engine::Scene&) {});
        Add<Orlemby::Controls::TouchManager>("Touch").SetEnabled(false);
        if (window) Add<Orlemby::UI::WindowUI>("Window");
        log.Clear();
        Drive(77);
        StepSeconds(App::Monkey::kInputOffSeconds + 1);
        const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
        if (window) {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("stuck, the touch input is off with no window open"), std::string::npos);
            EXPECT_NE(errors[0].find("again with --monkey --seed 77"), std::string::npos) << errors[0];
        }
    }
}

// A match that is over and offers no Next match button can't be left: an error naming the seed.
TEST_F(MonkeyTest, AMatchOverWithNoWayOnIsAnErrorNamingTheSeed) {
    Load([](Engine::Scene&) {});
    auto& manager = Add<GameManager>("Game");
    Step();
    manager.PlayAsSeeker();  // no hiders to find: won on the next frame
    Step();
    ASSERT_TRUE(manager.IsGameOver());
    log.Clear();
    Drive(31);
    StepSeconds(App::Monkey::kNoWayOnSeconds - 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    StepSeconds(2);
    const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the match is over and no Next match button is shown"), std::string::npos);
    EXPECT_NE(errors[0].find("again with --monkey --seed 31"), std::string::npos) << errors[0];
}

// The same seed gives the same taps, drags and keys, so a failing run can be played again.
TEST_F(MonkeyTest, TheSameSeedGivesTheSameInput) {
    const auto run = [this](uint64_t seed) {
        Engine::Screen::SetSize(540, 960);  // the monkey resizes it
        Load([](Engine::Scene&) {});
        Drive(seed);
        std::vector<std::string> frames;
        for (int i = 0; i < 600; ++i) {
            Step();
            const Engine::InputState& s = Runtime().Input();
            std::string frame = std::to_string(s.pointer.down) + std::to_string(s.pointer.up);
            if (s.pointer.held || s.pointer.down)
                frame += std::to_string(s.pointerPosition.x) + "," + std::to_string(s.pointerPosition.y);
            for (const Engine::ButtonState& key : s.keys) frame += key.down ? "k" : "";
            frames.push_back(frame);
        }
        return frames;
    };
    const auto first = run(5);
    EXPECT_EQ(run(5), first);
    EXPECT_NE(run(6), first);
}

}  // namespace
