#pragma once
// A name drawn above a character, in the GUI pass, where the main camera sees its head. The name
// is authored, or drawn from a gamertag list at Created. A hider standing in grass hides its
// name too, unless the label is told to show it anyway (the player's own hider).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/grass/GrassDetector.h"

class GamertagManager;

class NameLabel : public Engine::Component {
public:
    const std::string& Text() const { return _name; }
    // Whether the label was drawn in the last GUI pass.
    bool Shown() const { return _shown; }
    // Whether a shown UI element (not faded out, not an empty text) touches this rectangle of
    // screen pixels (bottom-left origin).
    static bool CoveredByUi(const Engine::Rect& pixels);

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void DrawGui() override;

private:
    std::string _name;  // empty: drawn from _gamertags
    std::shared_ptr<GamertagManager> _gamertags;
    Engine::Ref<GrassDetector> _detector;  // none: always shown
    bool _showInGrass = false;
    float _height = 2.0f;  // world units above the object's origin
    int _fontSize = 30;    // pixels
    Engine::Color _color = Engine::Colors::White;
    bool _shown = false;
};
