/*
 * Steps a window through opening and closing, and an image fader through a fade, and checks what
 * is visible after each frame. MakeWindow logs the window's events as strings in one list, so a
 * test can compare both which events came and in what order. Visibility is read from the enabled
 * flag of the canvas on the same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/SceneTest.h"
#include "toolkit/ui/ImageFaderUI.h"
#include "toolkit/ui/WindowUI.h"

using Orlemby::UI::ImageFaderUI;
using Orlemby::UI::WindowUI;

namespace {

class WindowTest : public TestSupport::SceneTest {
protected:
    // The object stays inactive until the fields and listeners are set, so the window starts with
    // its settings in place and no early event can be missed.
    WindowUI& MakeWindow(bool closeOnStart, float openDelay = 0, float closeDuration = 0) {
        auto& object = Create("Window");
        object.SetActive(false);
        canvas = &object.AddComponent<Engine::Canvas>();
        auto& window = object.AddComponent<WindowUI>();
        Engine::Fields::Apply(window, {{"_closeWindowOnStart", closeOnStart},
                                       {"_openSecondsDelay", openDelay},
                                       {"_closeSecondsDuration", closeDuration}});
        window.OnOpenedList().Add([this] { events.push_back("opened list"); });
        window.OnOpened().Add([this] { events.push_back("opened"); });
        window.OnStartClosing().Add([this] { events.push_back("start closing"); });
        window.OnClosed().Add([this] { events.push_back("closed"); });
        object.SetActive(true);
        return window;
    }
    // Not owned: it points into the scene and is set again by each MakeWindow call.
    Engine::Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

TEST_F(WindowTest, StartsHiddenOrShownWithoutEvents) {
    MakeWindow(true);
    Step();
    EXPECT_FALSE(canvas->IsEnabled());
    // From here until the next MakeWindow, canvas must not be read.
    Scene().Destroy(canvas->Object());
    Step();
    MakeWindow(false);
    // Switched off by hand, so finding it on again shows that starting the window did it.
    canvas->SetEnabled(false);
    Step();
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_TRUE(events.empty());
}

TEST_F(WindowTest, OpenShowsOnALaterFrameListFirstThenCodeEvent) {
    auto& window = MakeWindow(true);
    Step();
    window.Open(0);
    // Even with a delay of 0, Open itself changes nothing; the next frame does.
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_EQ(events, (std::vector<std::string>{"opened list", "opened"}));
}

TEST_F(WindowTest, CloseRaisesStartNowAndClosedAfterTheDurationReachedExactly) {
    auto& window = MakeWindow(false, 0, 0.5f);
    Step();
    window.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"start closing"}));
    // 0.25 and 0.5 are exact in binary, so two such steps sum to the duration without rounding.
    Step(1, 0.25f);
    EXPECT_TRUE(canvas->IsEnabled());
    Step(1, 0.25f);  // 0.5 reached exactly: greater or equal fires
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_EQ(events, (std::vector<std::string>{"start closing", "closed"}));
}

TEST_F(WindowTest, OpenWhileACloseIsPendingReplacesIt) {
    auto& window = MakeWindow(false, 0, 1);
    Step();
    window.Close();
    Step(1, 0.5f);
    window.Open();
    // Two more seconds are ample for the one-second close to finish, so the absence of "closed"
    // shows that it was dropped.
    Step(4, 0.5f);
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_EQ(events, (std::vector<std::string>{"start closing", "opened list", "opened"}));
}

TEST_F(WindowTest, FadeOutWithDefaultsReachesOpaqueBlackInATenthOfASecond) {
    auto& object = Create("Fader");
    object.SetActive(false);
    auto& image = object.AddComponent<Engine::Image>();
    auto& fader = object.AddComponent<ImageFaderUI>();
    // FadeOut runs from this color to opaque black, so half way red is (1 + 0) / 2 = 0.5 and alpha
    // is (0.5 + 1) / 2 = 0.75.
    Engine::Fields::Apply(fader, {{"_endColor", Engine::Vector4{1, 1, 1, 0.5f}}});
    object.SetActive(true);
    fader.FadeOut();
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(image.GetColor().r, 0.5f);
    EXPECT_FLOAT_EQ(image.GetColor().a, 0.75f);
    Step(1, 0.05f);
    EXPECT_EQ(image.GetColor(), (Engine::Color{0, 0, 0, 1}));
    // A fade still running would overwrite the white in the next frame.
    image.SetColor(Engine::Colors::White);
    Step();
    EXPECT_EQ(image.GetColor(), Engine::Colors::White);  // the fade has ended
}

}  // namespace
