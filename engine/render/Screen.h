#pragma once
// The screen as the game sees it: the drawable size in pixels (on a high-DPI display that is
// larger than the window's size in points) and the safe area inside it. The window or the
// headless run sets them; everything else only reads.

#include <optional>

#include "engine/math/Types.h"

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    static Vector2Int Size() { return {Width(), Height()}; }
    // The part of the screen that no notch or rounded corner covers, in pixels from the
    // bottom left. The whole screen on a desktop.
    static Rect SafeArea();

    // Set by the platform layer.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();

    // A script's resize: headless the screen takes the size at once; a window takes the request
    // (in points) on its next frame and the screen follows the window's new drawable.
    static void RequestSize(int width, int height, bool headless);
    static std::optional<Vector2Int> TakeRequestedSize();
};

}  // namespace Engine
