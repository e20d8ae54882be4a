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
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "game/grass/GrassDetector.h"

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
    struct Wanted {
        NameLabel* label;
        Engine::Rect rect;  // the GUI label's, top-left origin
        Engine::Rect text;  // screen pixels, bottom-left origin
        float depth;        // distance from the camera
    };
    // `view` and `eye` are the main camera's, `screenHeight` the screen's, all for the pass.
    bool Place(const Engine::Camera::ScreenMapping& view, Engine::Vector3 eye, float screenHeight,
               Wanted& out) const;
    // The name's extent in the default font, measured again only when the name or size changes.
    Engine::Vector2 Extent() const;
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
    mutable bool _measuredKnown = false;
    mutable std::string _measuredName;
    mutable int _measuredSize = 0;
    mutable Engine::Vector2 _measured{0, 0};
};
