#pragma once
// Text: a label in DejaVu Sans. Font size is in canvas units; the text is aligned in its
// rectangle by its anchor and may overflow it. Not a raycast target unless switched on, so
// labels over the field do not swallow touches.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Text final : public Graphic {
public:
    Text() : Graphic(false) { SetColor(Colors::Black); }
    void VisitFields(FieldVisitor& v) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }

    void Draw(GraphicsDevice& device) override;

private:
    std::string _text;
    int _fontSize = 48;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
};

}  // namespace Engine
