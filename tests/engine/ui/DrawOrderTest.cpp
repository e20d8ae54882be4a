#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

// The drawing order as a walk over every component of the scene finds it: by canvas sorting
// order, then in hierarchy order.
std::vector<Graphic*> WalkedOrder(const Scene& scene) {
    std::vector<const Canvas*> canvases;
    std::map<const Canvas*, std::vector<Graphic*>> byCanvas;
    scene.ForEachComponent([&](Component& c) {
        if (auto* canvas = dynamic_cast<Canvas*>(&c)) canvases.push_back(canvas);
        if (auto* g = dynamic_cast<Graphic*>(&c); g && g->IsShown()) byCanvas[g->GetCanvas()].push_back(g);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::vector<Graphic*> out;
    for (const Canvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const auto& list = byCanvas[canvas];
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

std::vector<Graphic*> Sorted(std::vector<Graphic*> graphics) {
    std::sort(graphics.begin(), graphics.end());
    return graphics;
}

class DrawOrderTest : public TestSupport::SceneTest {
protected:
    DrawOrderTest() { Screen::SetSize(540, 960); }

    template <typename T>
    T& Element(const char* name, Transform& parent) {
        auto& object = Create(name, &parent);
        object.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                 {100, 100});
        return object.AddComponent<T>();
    }
};

}  // namespace

// The order is found from the registered graphics alone; it must be the walk's, through
// nesting, reparenting, components added later, switched-off parts and canvas order.
TEST_F(DrawOrderTest, RegisteredGraphicsSortAsTheSceneWalk) {
    auto& back = Add<Canvas>("Back");
    auto& front = Add<Canvas>("Front");
    front.SetSortingOrder(2);
    back.SetSortingOrder(1);
    Transform& panel = Element<Image>("Panel", back.GetTransform()).GetTransform();
    Element<Text>("Title", panel);
    Image& icon = Element<Image>("Icon", panel);
    Element<Image>("Badge", icon.GetTransform());
    Element<Text>("Late", back.GetTransform());
    Element<Image>("Overlay", front.GetTransform());
    Text& moved = Element<Text>("Moved", front.GetTransform());
    Step();
    const std::vector<Graphic*> first = UiSystem::DrawOrder();
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(first, WalkedOrder(Scene()));
    EXPECT_EQ(Sorted(UiSystem::Shown()), Sorted(first));

    // A graphic moved under an earlier parent, a second graphic on an object that already has
    // one, a hidden branch and a canvas brought to the back.
    moved.GetTransform().SetParent(&panel);
    icon.Object().AddComponent<Text>();
    Scene().Find("Badge")->SetActive(false);
    front.SetSortingOrder(0);
    Step();
    const std::vector<Graphic*> second = UiSystem::DrawOrder();
    EXPECT_EQ(second.size(), 7u);
    EXPECT_EQ(second, WalkedOrder(Scene()));
    EXPECT_NE(second, first);
    EXPECT_EQ(Sorted(UiSystem::Shown()), Sorted(second));
}

// The unordered answer is kept between structure changes: it must follow every change at once,
// within a frame, without a step in between.
TEST_F(DrawOrderTest, ShownFollowsEveryChangeWithinAFrame) {
    auto& canvas = Add<Canvas>("Canvas");
    auto& other = Add<Canvas>("Other");
    Image& panel = Element<Image>("Panel", canvas.GetTransform());
    Text& label = Element<Text>("Label", panel.GetTransform());
    Step();
    const auto same = [] { return Sorted(UiSystem::Shown()) == Sorted(UiSystem::DrawOrder()); };
    EXPECT_EQ(UiSystem::Shown().size(), 2u);
    panel.Object().SetActive(false);  // hides the label too
    EXPECT_TRUE(UiSystem::Shown().empty());
    panel.Object().SetActive(true);
    label.SetEnabled(false);
    EXPECT_EQ(UiSystem::Shown(), std::vector<Graphic*>{&panel});
    label.SetEnabled(true);
    label.GetTransform().SetParent(&other.GetTransform());
    other.SetEnabled(false);
    EXPECT_EQ(UiSystem::Shown(), std::vector<Graphic*>{&panel});
    EXPECT_TRUE(same());
    other.SetEnabled(true);
    Image& late = Element<Image>("Late", other.GetTransform());
    EXPECT_EQ(UiSystem::Shown().size(), 3u);
    EXPECT_TRUE(same());
    Scene().Destroy(late.Object());
    Step();
    EXPECT_EQ(UiSystem::Shown().size(), 2u);
    EXPECT_TRUE(same());
}
