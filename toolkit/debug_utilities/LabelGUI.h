#pragma once
// Base of components that draw one line of text along the top of the screen in the immediate
// GUI pass. The screen size is read once, at Created.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/Gui.h"
#include "engine/ui/TextAnchor.h"

class LabelGUI : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

    // Where the label is drawn (top-left origin, pixels) and how.
    const Engine::Rect& LabelRect() const { return _rect; }
    const Engine::GuiStyle& Style() const { return _style; }

protected:
    void Created() override;
    void DrawGui() override;
    // The text to draw; none draws nothing.
    virtual std::optional<std::string> OnPrintMessage() = 0;

private:
    float _fontSize = 0.035f;  // share of the screen height
    Engine::Color _textColor = Engine::Colors::Black;
    Engine::TextAnchor _textAnchor = Engine::TextAnchor::UpperLeft;
    Engine::Color _backgroundColor{0, 0, 0, 0};  // behind the text; transparent: none
    // Space kept between the screen's top and left edges and the label (its backing, when it
    // has one), as a share of the screen height; 0: the strip starts at the very corner.
    float _margin = 0;
    Engine::Rect _rect{};
    Engine::GuiStyle _style;
};
