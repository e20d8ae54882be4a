#pragma once
// A name drawn above a character, in the GUI pass, where the main camera sees its head. The name
// is authored, or drawn from a gamertag list at Created. A hider standing in grass hides its
// name too, unless the label is told to show it anyway (the player's own hider). Names never
// overlap: the nearer character's name keeps its place, a farther one that would touch it is
// stacked above it, or left out for the frame when there is no room.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/Gui.h"
#include "game/grass/GrassDetector.h"

namespace Engine {
class Camera;
}

class GamertagManager;

class NameLabel : public Engine::Component {
public:
    const std::string& Text() const { return _name; }
    // Whether the label was drawn in the last GUI pass.
    bool Shown() const { return _shown; }
    // Where its text was drawn in the last GUI pass, screen pixels (bottom-left origin).
    const Engine::Rect& ShownText() const { return _shownText; }
    // Whether a shown UI element (not faded out, not an empty text) touches this rectangle of
    // screen pixels (bottom-left origin).
    static bool CoveredByUi(const Engine::Rect& pixels);

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;
    void DrawGui() override;

private:
    struct Placement {
        Engine::GuiLabel label;
        Engine::Rect text;  // screen pixels, bottom-left origin
        float depth = 0;    // distance from the camera
    };
    // Where the name would go now, before it meets the others; none when it is not to be drawn.
    bool Place(const Engine::Camera& camera, Placement& out) const;
    // Places every live label for this pass, nearest first.
    static void LayOut();
    static std::vector<NameLabel*>& Live();

    std::string _name;  // empty: drawn from _gamertags
    std::shared_ptr<GamertagManager> _gamertags;
    Engine::Ref<GrassDetector> _detector;  // none: always shown
    bool _showInGrass = false;
    float _height = 2.0f;  // world units above the object's origin
    int _fontSize = 30;    // pixels
    Engine::Color _color = Engine::Colors::White;
    bool _shown = false;
    Engine::Rect _shownText{};
    bool _placed = false;
    Placement _placement;
};
