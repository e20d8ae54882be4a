#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

class UiTest : public TestSupport::SceneTest {
protected:
    UiTest() {
        Screen::SetSize(540, 960);
        Screen::ResetSafeArea();
        canvas = &Add<Canvas>("Canvas");
        Add<EventSystem>("EventSystem");
    }
    ~UiTest() override { Screen::ResetSafeArea(); }

    // An element under the canvas, anchored at one point; sizes in reference units.
    RectTransform& Element(const char* name, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
                           Transform* parent = nullptr) {
        auto& object = Create(name, parent ? parent : &canvas->GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.Set(anchor, anchor, pivot, position, size);
        return rect;
    }

    Canvas* canvas = nullptr;
};

TEST_F(UiTest, ScaleFollowsTheShorterSideInEitherOrientation) {
    const struct {
        int width, height;
        float scale;
    } cases[] = {
        {540, 960, 0.5f},              // the default portrait window
        {960, 540, 0.5f},              // the same turned: as readable, not 0.28
        {1080, 1920, 1.0f},            // the reference itself
        {1920, 1080, 1.0f},            //
        {360, 640, 1 / 3.0f},          // small portrait
        {360, 540, 1 / 3.0f},          // the smallest window
        {1000, 1000, 1000 / 1620.0f},  // square: the layout keeps its room along either side
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale) << c.width << "x" << c.height;
        const Vector2 size = canvas->Size();
        EXPECT_GE(std::min(size.x, size.y), 1080 - 0.01f) << c.width << "x" << c.height;
        EXPECT_GE(std::max(size.x, size.y), Canvas::MinimumLongSide - 0.01f) << c.width << "x" << c.height;
    }
    Screen::SetSize(540, 960);
}

TEST_F(UiTest, ReferenceLayoutIsScaledToTheScreenAndKeptInTheSafeArea) {
    auto& corner = Element("Corner", {1, 1}, {1, 1}, {-40, -20}, {200, 100});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(corner.ScreenRect(), (Rect{540 - 20 - 100, 960 - 10 - 50, 100, 50}));
    // Stretched anchors follow the parent's size.
    auto& bar = Element("Bar", {0, 0}, {0.5f, 0}, {0, 0}, {0, 96}, nullptr);
    bar.SetAnchorMax({1, 0});
    bar.SetAnchoredPosition({0, 0});
    EXPECT_EQ(bar.ScreenRect(), (Rect{0, 0, 540, 48}));
    // A notch inset moves and shrinks the canvas.
    Screen::SetSafeArea({0, 0, 540, 900});
    // The shorter side, 540, still sets the scale; the corner keeps its distance from the
    // canvas's upper right corner.
    const float s = 0.5f;
    const Rect inset = corner.ScreenRect();
    EXPECT_FLOAT_EQ(inset.XMax(), 540 - 40 * s);
    EXPECT_FLOAT_EQ(inset.YMax(), 900 - 20 * s);
    EXPECT_FLOAT_EQ(inset.width, 200 * s);
    // A pixel-space position written to the transform is where the element is drawn.
    corner.GetTransform().SetPosition({100, 200, 0});
    const Rect moved = corner.ScreenRect();
    EXPECT_FLOAT_EQ(moved.XMax(), 100);
    EXPECT_FLOAT_EQ(moved.YMax(), 200);
}

// An element keeps its screen rectangle until an input of its layout changes: each change
// below shows at once, as it does on a twin element made afresh after the change.
TEST_F(UiTest, ScreenRectFollowsEveryInputOfTheLayout) {
    // Stretched over the middle of the canvas, so that it follows the canvas's size.
    RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    panel.Set({0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    const auto stretched = [&](const char* name) -> RectTransform& {
        RectTransform& r = Element(name, {0, 0}, {0.25f, 0.5f}, {10, 0}, {-20, -20}, &panel.GetTransform());
        r.SetAnchorMax({1, 1});
        r.SetAnchoredPosition({10, 0});
        return r;
    };
    RectTransform& item = stretched("Item");
    Step();
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the parent's size",
         [&] {
             panel.SetSizeDelta({-50, -300});
         }},
        {"the parent's place",
         [&] {
             panel.SetAnchoredPosition({30, -40});
         }},
        {"the parent moved by its transform",
         [&] {
             panel.GetTransform().SetPosition({100, 300, 0});
         }},
        {"the element's own pivot",
         [&] {
             item.SetPivot({0.75f, 0.5f});
         }},
        {"the screen's size", [&] { Screen::SetSize(1080, 1920); }},
        // Same centre and scale, a shorter canvas: only the stretched size tells.
        {"a safe area inset top and bottom",
         [&] {
             Screen::SetSafeArea({0, 40, 1080, 1840});
         }},
        {"a new parent", [&] { item.GetTransform().SetParent(&canvas->GetTransform(), false); }},
    };
    int twins = 0;
    for (const auto& c : changes) {
        (void)item.ScreenRect();  // known before the change
        c.apply();
        const Rect after = item.ScreenRect();
        // Made only now: making it edits layouts too, which would hide a change missed.
        RectTransform& twin = stretched(("Twin" + std::to_string(twins++)).c_str());
        twin.SetPivot(item.Pivot());
        if (item.GetTransform().Parent() != twin.GetTransform().Parent())
            twin.GetTransform().SetParent(item.GetTransform().Parent(), false);
        twin.SetAnchoredPosition(item.AnchoredPosition());
        EXPECT_EQ(after, twin.ScreenRect()) << c.change;
    }
    Screen::SetSize(540, 960);
}

// An element's canvas and parent rectangle are looked up once per change of the hierarchy:
// moving it, giving it a canvas of its own or adding one above it shows at once, in the same
// frame.
TEST_F(UiTest, LayoutFollowsTheHierarchyAtOnce) {
    RectTransform& left = Element("Left", {0, 0}, {0, 0}, {0, 0}, {200, 200});
    RectTransform& right = Element("Right", {1, 1}, {1, 1}, {0, 0}, {200, 200});
    RectTransform& item =
        Element("Item", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, &left.GetTransform());
    Image& image = item.Object().AddComponent<Image>();
    Step();
    const auto center = [](const Rect& r) { return Vector2(r.x + r.width / 2, r.y + r.height / 2); };
    EXPECT_EQ(center(item.ScreenRect()), center(left.ScreenRect()));
    EXPECT_EQ(image.GetCanvas(), canvas);

    item.GetTransform().SetParent(&right.GetTransform(), false);
    EXPECT_EQ(center(item.ScreenRect()), center(right.ScreenRect()));
    EXPECT_EQ(item.ScreenRect().width, 50);  // half the reference size on this screen

    // A second canvas, then the item moved under it.
    Canvas& other = Add<Canvas>("Other");
    item.GetTransform().SetParent(&other.GetTransform(), false);
    EXPECT_EQ(image.GetCanvas(), &other);
    EXPECT_EQ(item.GetCanvas(), &other);
    EXPECT_EQ(center(item.ScreenRect()), Vector2(270, 480));

    // Its own canvas comes first; once destroyed, the one above counts again.
    Canvas& own = item.Object().AddComponent<Canvas>();
    EXPECT_EQ(image.GetCanvas(), &own);
    Scene().Destroy(own);
    Step();
    EXPECT_EQ(image.GetCanvas(), &other);
}

TEST_F(UiTest, PointerOverUiCountsShownRaycastTargetsOnly) {
    auto& panel = Element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    panel.Object().AddComponent<Image>();
    auto& label = Element("Label", {0.5f, 0}, {0.5f, 0}, {0, 100}, {600, 100});
    label.Object().AddComponent<Text>().SetText("Level 1");
    EventSystem& events = *EventSystem::Current();
    EXPECT_TRUE(events.IsPointerOverUI({270, 480}));
    EXPECT_TRUE(events.IsPointerOverUI({170, 380}));  // the image's lower-left corner is inside
    EXPECT_FALSE(events.IsPointerOverUI({169, 480}));
    EXPECT_FALSE(events.IsPointerOverUI({270, 60}));  // over the label, which is not a target
    canvas->SetEnabled(false);
    EXPECT_FALSE(events.IsPointerOverUI({270, 480}));
    canvas->SetEnabled(true);
    panel.Object().SetActive(false);
    EXPECT_FALSE(events.IsPointerOverUI({270, 480}));
}

TEST_F(UiTest, ButtonClicksWhenPressedAndReleasedOverIt) {
    auto& rect = Element("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    rect.Object().AddComponent<Image>();
    auto& button = rect.Object().AddComponent<Button>();
    int clicks = 0;
    button.OnClick().Add([&] { ++clicks; });
    Input().PointerDown({270, 480}).NextFrame().PointerUp().NextFrame();
    Step(2);
    EXPECT_EQ(clicks, 1);
    // Released elsewhere: no click.
    Input().PointerDown({270, 480}).NextFrame().PointerMove({10, 10}).PointerUp().NextFrame();
    Step(2);
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere, released over it: no click.
    Input().PointerDown({10, 10}).NextFrame().PointerMove({270, 480}).PointerUp().NextFrame();
    Step(2);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Input().PointerDown({270, 480}).PointerUp();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.HitTest({270, 480}));
}

}  // namespace
