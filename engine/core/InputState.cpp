/*
 * Turns key and pointer events into per-frame state: BeginFrame must run before a frame's events,
 * and each press or release sets an edge only when held changes.
 */
#include "engine/core/InputState.h"

namespace Engine {

void InputState::BeginFrame() {
    pointer.down = pointer.up = false;
    scrollDelta = Vector2(0);
    for (auto& k : keys) k.down = k.up = false;
}

void InputState::Press(KeyCode key) {
    auto& k = keys[static_cast<size_t>(key)];
    // Tested before held is set, so a repeated press gives no second down edge.
    if (!k.held) k.down = true;
    k.held = true;
}

void InputState::Release(KeyCode key) {
    auto& k = keys[static_cast<size_t>(key)];
    if (k.held) k.up = true;
    k.held = false;
}

void InputState::PointerDown(Vector2 position) {
    pointerPosition = position;
    if (!pointer.held) pointer.down = true;
    pointer.held = true;
}

void InputState::PointerMove(Vector2 position) {
    pointerPosition = position;
}

void InputState::PointerUp(Vector2 position) {
    pointerPosition = position;
    if (pointer.held) pointer.up = true;
    pointer.held = false;
}

}  // namespace Engine
