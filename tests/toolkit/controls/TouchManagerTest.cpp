/*
 * Checks how the touch manager turns a pointer into phases and events, where and when it accepts a
 * press, and how it validates its margins. Most tests build the fixture scene, script pointer
 * frames, step, and compare the events that Take returns. Take also empties the record, so each
 * comparison covers only what happened since the one before. Within a frame the phase change comes
 * first, then the specific event, then the general touch event, which a release does not raise.
 */
#include <gmock/gmock.h>

#include "engine/render/Gizmos.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/toolkit/controls/TouchTestSupport.h"

namespace TouchTests {
namespace {

using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// Each Step plays one scripted frame. The first position remains readable after the release.
TEST_F(TouchFixture, PressHoldReleaseGivesBeganStationaryEnded) {
    Build();
    Input().PointerDown({50, 100}).NextFrame().NextFrame().NextFrame().PointerUp();
    Step();
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch"));
    EXPECT_TRUE(manager->IsTouching());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Stationary", "stationary", "touch"));
    Step();
    // The phase is reported only when it changes.
    EXPECT_THAT(Take(), ElementsAre("stationary", "touch"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("Ended", "up"));
    EXPECT_FALSE(manager->IsTouching());
    EXPECT_EQ(manager->FirstPixelPosition(), Vector2(50, 100));
}

// A moved handler must still see the old position to work out its travel: (13, 14) - (10, 10) is
// (3, 4), then (20, 20) - (13, 14) is (7, 6). Once the handlers are done the previous position
// catches up with the current one.
TEST_F(TouchFixture, DragKeepsPreviousPositionUntilHandlersRan) {
    Build();
    Input().PointerDown({10, 10}).NextFrame().PointerMove({13, 14}).NextFrame().PointerMove({20, 20});
    // The release is scripted now but lies in the fourth frame, so Step(3) stops just before it.
    Input().NextFrame().PointerUp();
    Step(3);
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch", "Moved", "moved", "touch", "moved", "touch"));
    ASSERT_EQ(recorder->travelInHandler.size(), 2u);
    EXPECT_EQ(recorder->travelInHandler[0], Vector2(3, 4));
    EXPECT_EQ(recorder->travelInHandler[1], Vector2(7, 6));
    EXPECT_EQ(recorder->deltaInHandler, recorder->travelInHandler);
    EXPECT_EQ(manager->PreviousPixelPos(), manager->CurrentPixelPosition());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Ended", "up"));
    // The end keeps the last travel and previous position.
    EXPECT_EQ(manager->DeltaPixelPosition(), Vector2(7, 6));
    EXPECT_EQ(manager->PreviousPixelPos(), Vector2(20, 20));
}

// Both edges fall in one frame, and neither may be lost: a quick tap gives a full down and up, and
// the next frame can start over.
TEST_F(TouchFixture, PressAndReleaseInOneFrameAndTwoPressesInARow) {
    Build();
    Input().PointerDown({50, 50}).PointerUp().NextFrame().PointerDown({60, 60}).PointerUp();
    Step();
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch", "Ended", "up"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch", "Ended", "up"));
}

// Acceptance is decided at the press. A pointer that enters the region later stays ignored until
// it is released and pressed again.
TEST_F(TouchFixture, PressInBottomMarginIgnoredUntilNextPress) {
    Build({{"_bottomMargin", 0.2f}});
    // Viewport height 0.1, then up into the region, held, released: all of it ignored.
    Input().PointerDown({50, 20}).NextFrame().PointerMove({50, 100}).NextFrame().NextFrame().PointerUp();
    Step(4);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(manager->IsTouching());
    Input().PointerDown({50, 100});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch"));
}

// 25 of 100 pixels is exactly 0.25, so this pins the region's edge as inclusive.
TEST_F(TouchFixture, MarginLineIsInside) {
    Build({{"_leftMargin", 0.25f}});
    Input().PointerDown({25, 100});
    Step();
    EXPECT_TRUE(manager->IsTouching());
}

// The region ends at half height, pixel 100. Pixel 80 is inside; 150 is outside and ends the touch
// without a moved event, leaving the current position at 80.
TEST_F(TouchFixture, MovingOutOfRegionEndsAtLastInsidePosition) {
    Build({{"_topMargin", 0.5f}});
    Input().PointerDown({50, 50}).NextFrame().PointerMove({50, 80}).NextFrame().PointerMove({50, 150});
    Input().NextFrame().PointerMove({50, 60}).NextFrame().PointerUp();
    Step(3);
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch", "Moved", "moved", "touch", "Ended", "up"));
    EXPECT_EQ(manager->CurrentPixelPosition(), Vector2(50, 80));
    // Back inside: the touch does not resume, and the release raises nothing.
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TouchFixture, SwitchedOffMidTouchRaisesNoEnd) {
    Build();
    Input().PointerDown({50, 50});
    Step();
    Take();
    manager->SetEnabled(false);
    // The release happens while the manager is off, so it goes unnoticed and IsTouching stays
    // true.
    Input().PointerUp();
    Step();
    EXPECT_TRUE(manager->IsTouching());
    manager->SetEnabled(true);
    Input().PointerDown({10, 10});
    Step();
    // No Ended lay between the two presses, so the phase Began is not reported again.
    EXPECT_THAT(Take(), ElementsAre("down", "touch"));
}

TEST_F(TouchFixture, TurnsOnMouseEmulationAndOffMultiTouch) {
    // Both settings start opposite to what is expected, so the test can pass only if the manager
    // changes them.
    Runtime().Input().simulateMouseWithTouches = false;
    Runtime().Input().multiTouchEnabled = true;
    Build();
    EXPECT_TRUE(Engine::Input::SimulateMouseWithTouches());
    EXPECT_FALSE(Engine::Input::MultiTouchEnabled());
    EXPECT_EQ(manager->Camera(), camera);
}

TEST_F(TouchFixture, WarnsOnceWithoutEventSystemAndAcceptsPresses) {
    Build();
    Input().PointerDown({50, 50});
    Step(3);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              Strings{"No EventSystem found in scene, touches over UI elements can't be detected."});
    EXPECT_TRUE(manager->IsTouching());
}

// A button over the lower half of the screen.
void ButtonOverLowerHalf(Engine::Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    scene.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    auto& button = scene.CreateObject("Button", &canvas.GetTransform());
    // Stretches over the full width and the lower half, pixels 0 to 100 in height: a press at y =
    // 50 hits the button and one at y = 150 misses it.
    button.AddComponent<Engine::RectTransform>().Set({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    button.AddComponent<Engine::Image>();
    button.AddComponent<Engine::Button>();
}

// Sliding off the button does not turn an ignored press into a touch. The EventSystem in this
// scene also keeps the missing-EventSystem warning away.
TEST_F(TouchFixture, PressOverUiIgnoredUnlessAllowed) {
    Build({}, ButtonOverLowerHalf);
    Input().PointerDown({50, 50}).NextFrame().PointerMove({50, 150}).NextFrame().PointerUp();
    Step(3);
    EXPECT_THAT(Take(), IsEmpty());
    // Off the button the press counts.
    Input().PointerDown({50, 150}).NextFrame().PointerUp();
    Step(2);
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch", "Ended", "up"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

    // The same press on the button is accepted once the field is off. Build also points recorder
    // at the new listener, so Take starts empty.
    Build({{"_ignoreTouchDownOnUI", false}}, ButtonOverLowerHalf);
    Input().PointerDown({50, 50});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch"));
}

TEST_F(TouchFixture, WithoutAnyCameraPressesAreAConfigurationError) {
    // Assembled by hand because Build would add a main camera. The recorder pointer is set so that
    // Take can be used.
    auto& touch = Add<Orlemby::Controls::TouchManager>("Touch");
    recorder = &touch.Object().AddComponent<Recorder>();
    Input().PointerDown({50, 50});
    Step();
    EXPECT_EQ(touch.Camera(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_THAT(Take(), IsEmpty());
}

// The margins 0.1, 0.2 and 0.3 put the edges at 0.9, 0.2 and 0.3 of the viewport; the right margin
// is not set, and its edge is expected at 1. Horizontal lines run left to right, vertical ones top
// to bottom.
TEST_F(TouchFixture, DebugDrawShowsInputRegionAtNearPlane) {
    Build({{"_drawGizmos", true}, {"_topMargin", 0.1f}, {"_bottomMargin", 0.2f}, {"_leftMargin", 0.3f}});
    Runtime().SetDebugDraw(true);
    Engine::Gizmos::BeginPass();
    Runtime().InvokeDrawGizmos();
    Engine::Gizmos::EndPass();
    const auto& lines = Engine::Gizmos::Commands();
    // Stops the test here on a wrong count, since the lines below are read by index.
    ASSERT_EQ(lines.size(), 4u);
    const float z = camera->NearClipPlane();
    const auto at = [&](float x, float y) { return camera->ViewportToWorldPoint({x, y, z}); };
    // Top, bottom, left, right.
    EXPECT_EQ(lines[0].from, at(0.3f, 0.9f));
    EXPECT_EQ(lines[0].to, at(1, 0.9f));
    EXPECT_EQ(lines[1].from, at(0.3f, 0.2f));
    EXPECT_EQ(lines[2].to, at(0.3f, 0.2f));
    EXPECT_EQ(lines[3].to, at(1, 0.2f));
    for (const auto& line : lines) EXPECT_EQ(line.color, Engine::Colors::Red);
}

// Needs no scene: applying the fields is enough to trigger the repair. Opposite margins may not
// add up to more than 1, so 0.7 + 0.5 cuts top to 1 - 0.5 = 0.5, and 0.6 + 0.6 cuts right to 0.4.
TEST(TouchManagerValidated, RepairsCrossedMargins) {
    struct Case {
        float top, bottom, right, left;
        float wantTop, wantRight;
    };
    const Case cases[] = {
        {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.3f},  // nothing crossed
        {0.7f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f},  // top and bottom overlap: top gives way
        {0.0f, 0.0f, 0.6f, 0.6f, 0.0f, 0.4f},  // left and right overlap: right gives way
    };
    for (const Case& c : cases) {
        Orlemby::Controls::TouchManager m;
        Engine::Fields::Apply(m, {{"_topMargin", c.top},
                                  {"_bottomMargin", c.bottom},
                                  {"_rightMargin", c.right},
                                  {"_leftMargin", c.left}});
        EXPECT_FLOAT_EQ(std::get<float>(Engine::Fields::Get(m, "_topMargin")), c.wantTop);
        EXPECT_FLOAT_EQ(std::get<float>(Engine::Fields::Get(m, "_rightMargin")), c.wantRight);
    }
}

}  // namespace
}  // namespace TouchTests
