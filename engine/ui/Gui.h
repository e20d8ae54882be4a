#pragma once
// The immediate-mode GUI pass: DrawGui hooks call Gui::Label and friends; what they draw is
// shown over everything else this frame. GUI rectangles are in pixels with the origin at the
// TOP left of the screen, y growing downwards (unlike screen points, which start bottom left).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

struct GuiStyle {
    int fontSize = 16;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Colors::Black;
    // Drawn behind the text (its measured extent plus a margin) so it reads on any ground;
    // fully transparent (the default) draws none.
    Color background{0, 0, 0, 0};
};

struct GuiLabel {
    Rect rect;  // top-left origin
    std::string text;
    GuiStyle style;
};

class Gui {
public:
    // A label in a pixel rectangle; empty text draws nothing. Outside the GUI pass it is ignored.
    static void Label(Rect rect, std::string_view text, const GuiStyle& style);
    static void Label(Rect rect, std::string_view text) { Label(rect, text, GuiStyle{}); }

    // Where the label's text lands, top-left origin, in pixels (measured with the default font).
    static Rect TextRect(const GuiLabel& label);
    // The same for a text of a measured extent (Font::Default().Measure) in a label's rectangle.
    static Rect TextRect(const Rect& rect, Vector2 extent, TextAnchor alignment);
    // The backing behind the text: TextRect grown by BackingMargin on every side.
    static Rect BackingRect(const GuiLabel& label);
    // A quarter of the font size, in pixels.
    static float BackingMargin(int fontSize) { return static_cast<float>(fontSize) * 0.25f; }

    // The GUI pass (the render pipeline runs it around Runtime::InvokeDrawGui).
    static void BeginPass();
    static void EndPass();
    static bool InPass();
    // Passes begun in this process, so that work done once per pass can tell passes apart.
    static uint64_t PassCount();
    // What the last pass drew.
    static const std::vector<GuiLabel>& Labels();
};

}  // namespace Engine
