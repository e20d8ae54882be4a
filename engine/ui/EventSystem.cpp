/*
 * Turns pointer presses and releases into button clicks and answers whether a pixel lies over UI.
 * Hit tests go through RaycastTop, which walks the draw order backwards so that what is drawn last
 * is hit first. _pressed carries the button from the press to the release, which may come frames
 * later.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

EventSystem* EventSystem::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return nullptr;
    // The active scene's event system takes precedence over a persistent one.
    if (runtime->HasScene())
        if (EventSystem* e = runtime->ActiveScene().FindComponent<EventSystem>()) return e;
    return runtime->PersistentScene().FindComponent<EventSystem>();
}

Graphic* EventSystem::RaycastTop(Vector2 pixel) const {
    const std::vector<Graphic*> order = UiSystem::DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (g->RaycastTarget() && g->Rect()->ContainsScreenPoint(pixel)) return g;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vector2 pixel) const {
    return RaycastTop(pixel) != nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime && IsPointerOverUI(runtime->Input().pointerPosition);
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime || fingerId != 0 || !runtime->Input().pointer.held) return false;
    return IsPointerOverUI(runtime->Input().pointerPosition);
}

void EventSystem::Frame() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return;
    const InputState& input = runtime->Input();
    auto buttonAt = [&](Vector2 p) -> Button* {
        // Only the topmost target counts, so a panel outside any button blocks the buttons beneath
        // it.
        Graphic* g = RaycastTop(p);
        // A graphic inside a button (its label) presses the button.
        return g ? g->GetComponentInParent<Button>() : nullptr;
    };
    // Press is handled before release, so a tap that starts and ends within one frame still
    // clicks.
    if (input.pointer.down) {
        Button* b = buttonAt(input.pointerPosition);
        _pressed = b && b->Interactable() ? b : nullptr;
    }
    if (input.pointer.up) {
        Button* pressed = _pressed.Get();
        _pressed = nullptr;
        if (pressed && buttonAt(input.pointerPosition) == pressed) pressed->Click();
    }
}

}  // namespace Engine
