/*
 * Holds the screen's size, safe area and any waiting resize per context. Setters write this state
 * directly, while RequestSize either applies a size at once or parks it until TakeRequestedSize
 * collects it.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Context.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    bool customSafeArea = false;
    Rect safeArea{0, 0, 540, 960};
    std::optional<Vector2Int> requested;
};
ScreenState& State() {
    return Context::Current().Get<ScreenState>();
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

Rect Screen::SafeArea() {
    const ScreenState& s = State();
    // Without a custom area the result follows the current size, so resizing needs no update here.
    if (!s.customSafeArea) return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    return s.safeArea;
}

void Screen::SetSize(int width, int height) {
    // Each side is at least 1, so SetSize(0, 600) gives 1 x 600.
    State().width = std::max(1, width);
    State().height = std::max(1, height);
}

void Screen::SetSafeArea(Rect area) {
    State().customSafeArea = true;
    State().safeArea = area;
}

void Screen::ResetSafeArea() {
    State().customSafeArea = false;
}

void Screen::RequestSize(int width, int height, bool headless) {
    if (headless)
        SetSize(width, height);
    else
        State().requested = Vector2Int(std::max(1, width), std::max(1, height));
}

// Hands a request out once and clears it; of several made in between, only the last survives.
std::optional<Vector2Int> Screen::TakeRequestedSize() {
    std::optional<Vector2Int> requested = State().requested;
    State().requested.reset();
    return requested;
}

}  // namespace Engine
