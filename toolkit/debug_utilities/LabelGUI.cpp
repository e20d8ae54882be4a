#include "toolkit/debug_utilities/LabelGUI.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

void LabelGUI::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_fontSize", _fontSize);
    v.Field("_textColor", _textColor);
    v.Field("_textAnchor", _textAnchor);
    v.Field("_backgroundColor", _backgroundColor);
    v.Field("_margin", _margin);
}

void LabelGUI::Created() {
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // A strip two percent of the screen high; the text is taller and overflows it downwards.
    _rect = Engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height * 2 / 100)};
    _style.alignment = _textAnchor;
    _style.fontSize = static_cast<int>(_fontSize * static_cast<float>(height));
    _style.textColor = _textColor;
    _style.background = _backgroundColor;
    if (_margin > 0) {
        // The backing reaches past the text by its own margin: the strip moves in by both.
        const float backing = _backgroundColor.a > 0 ? Engine::Gui::BackingMargin(_style.fontSize) : 0;
        const float inset = std::round(_margin * static_cast<float>(height) + backing);
        _rect = Engine::Rect{inset, inset, std::max(0.0f, _rect.width - 2 * inset), _rect.height};
    }
}

void LabelGUI::DrawGui() {
    if (const std::optional<std::string> text = OnPrintMessage()) Engine::Gui::Label(_rect, *text, _style);
}
