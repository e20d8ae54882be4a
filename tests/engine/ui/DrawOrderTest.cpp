#include <gtest/gtest.h>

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
}
