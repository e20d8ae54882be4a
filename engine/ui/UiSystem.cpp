#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/PointerList.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void UiSystem::Add(Canvas& canvas) {
    AddOnce(_canvases, canvas);
}
void UiSystem::Remove(Canvas& canvas) {
    RemoveItem(_canvases, canvas);
}
void UiSystem::Add(Graphic& graphic) {
    AddOnce(_graphics, graphic);
}
void UiSystem::Remove(Graphic& graphic) {
    RemoveItem(_graphics, graphic);
}

namespace {
std::vector<UiSystem*> Systems() {
    return LiveSystems<UiSystem>();
}

template <class T>
void HandOver(UiSystem& system, Scene& scene, const std::vector<T*>& list) {
    // Strays are gathered first because Remove changes the very list that is being walked.
    std::vector<T*> strays;
    for (T* item : list)
        if (&item->GetScene() != &scene) strays.push_back(item);
    for (T* item : strays) {
        system.Remove(*item);
        item->GetScene().template System<UiSystem>().Add(*item);
    }
}
}  // namespace

void UiSystem::Unloading() {
    HandOver(*this, _scene, _canvases);
    HandOver(*this, _scene, _graphics);
}

namespace {
// The structure as this context's last hand-over saw it.
struct HandedOver {
    StructureMark mark;
};
}  // namespace

std::vector<UiSystem*> UiSystem::Live() {
    std::vector<UiSystem*> live = Systems();
    // Objects move between scenes only with a change of the structure: until the next one,
    // every entry is where the last hand-over left it.
    StructureMark& handed = Context::Current().Get<HandedOver>().mark;
    if (handed.Moved()) {
        for (UiSystem* s : live) {
            HandOver(*s, s->_scene, s->_canvases);
            HandOver(*s, s->_scene, s->_graphics);
        }
        handed.Remember();
        // A hand-over may have made a system of a scene that had none.
        live = Systems();
    }
    return live;
}

void UiSystem::Register(Canvas& canvas) {
    canvas.GetScene().System<UiSystem>().Add(canvas);
}
void UiSystem::Register(Graphic& graphic) {
    graphic.GetScene().System<UiSystem>().Add(graphic);
}
void UiSystem::Unregister(Canvas& canvas) {
    for (UiSystem* s : Systems()) s->Remove(canvas);
}
void UiSystem::Unregister(Graphic& graphic) {
    for (UiSystem* s : Systems()) s->Remove(graphic);
}

namespace {
// Where a component comes in a depth-first walk of its scene: an object's own components (in the
// order they were added) before its children, children and roots in their order.
std::vector<int> HierarchyKey(const Component& c) {
    const SceneObject& object = c.Object();
    const auto& components = object.Components();
    const auto at = std::find_if(components.begin(), components.end(),
                                 [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Built from the component upwards, then reversed. A 0 marks a component index and a 1 a
    // child's sibling index, so an object's own components sort before its children. Component 2
    // on the second child of the first root gets {0, 1, 1, 0, 2}; component 0 on that root gets
    // {0, 0, 0} and comes first.
    std::vector<int> reversed{static_cast<int>(at - components.begin()), 0};
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        reversed.push_back(t->SiblingIndex());
        reversed.push_back(1);
    }
    // Drops the marker above the root, which would be the same in every key.
    reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
}
}  // namespace

std::vector<Graphic*> UiSystem::DrawOrder() {
    std::vector<Canvas*> canvases;
    for (UiSystem* s : Live()) canvases.insert(canvases.end(), s->_canvases.begin(), s->_canvases.end());
    // Stable, so canvases with equal sorting orders keep the order of their systems and, within
    // one, of its list.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::map<const Canvas*, std::vector<Graphic*>> byCanvas;
    for (UiSystem* s : Live()) {
        // Hierarchy order: later siblings draw over earlier ones. Only enabled graphics are
        // registered, so sorting those is the scene walk without visiting every component.
        std::vector<std::pair<std::vector<int>, Graphic*>> shown;
        for (Graphic* g : s->_graphics)
            if (g->IsAlive() && &g->GetScene() == &s->_scene && g->IsShown())
                shown.emplace_back(HierarchyKey(*g), g);
        // Sorted system by system, because keys start at a root's index and compare meaningfully
        // only within one scene.
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, g] : shown) byCanvas[g->GetCanvas()].push_back(g);
    }
    std::vector<Graphic*> out;
    // Walking the sorted canvases rather than the map, which is ordered by pointer, sets the final
    // order. It also leaves out graphics whose canvas is in no live system's list.
    for (const Canvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        auto it = byCanvas.find(canvas);
        if (it != byCanvas.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

std::vector<Graphic*> UiSystem::Shown() {
    // Which graphics are shown, and on which canvas, changes only with the scenes' structure
    // (enabling, activating, parenting, creating, destroying): each system keeps its answer
    // until the runtime's structure epoch moves on.
    const Runtime* runtime = Runtime::TryCurrent();
    const uint64_t epoch = runtime ? runtime->StructureEpoch() : 0;
    const std::vector<UiSystem*> live = Live();
    std::vector<Graphic*> out;
    for (UiSystem* s : live) {
        // Add and Remove do not reset _shownValid, so the kept pointers rely on the epoch moving
        // whenever a graphic is enabled, disabled or destroyed. Without a runtime there is no
        // epoch to go by, and the list is rebuilt on each call.
        if (!s->_shownValid || s->_shownEpoch != epoch || !runtime) {
            s->_shown.clear();
            for (Graphic* g : s->_graphics) {
                if (!g->IsAlive() || &g->GetScene() != &s->_scene || !g->IsActiveAndEnabled()) continue;
                // The canvas must be one of a live system's, as in the drawing order.
                const Canvas* canvas = g->GetCanvas();
                if (!canvas || !canvas->IsActiveAndEnabled() || !g->Rect()) continue;
                // All live systems are searched, as the canvas may be registered with a different
                // system from the graphic's.
                const bool registered = std::any_of(live.begin(), live.end(), [canvas](const UiSystem* t) {
                    return std::find(t->_canvases.begin(), t->_canvases.end(), canvas) != t->_canvases.end();
                });
                if (registered) s->_shown.push_back(g);
            }
            s->_shownEpoch = epoch;
            s->_shownValid = true;
        }
        out.insert(out.end(), s->_shown.begin(), s->_shown.end());
    }
    return out;
}

void UiSystem::DrawCanvases(GraphicsDevice& device) {
    const std::vector<Graphic*> graphics = DrawOrder();
    if (graphics.empty()) return;
    // Set once for the whole list; with nothing to draw, the return above leaves the device's
    // target and viewport as they were.
    device.SetRenderTarget(nullptr);
    device.SetViewport({0, 0, Screen::Width(), Screen::Height()});
    for (Graphic* g : graphics) g->Draw(device);
}

}  // namespace Engine
