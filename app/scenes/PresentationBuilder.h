#pragma once
// The characters' presentation and the debug overlay, in one-call set-ups for the other
// builders: each adds and wires the components (animator flags and facing, trail bursts, hider
// marks, the off-screen arrow and its target choice, the seeker's reach, the hider role's cues,
// the frame-rate label) the way the game scene uses them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Types.h"

namespace Engine {
class Camera;
class Renderer;
class TrailRenderer;
}  // namespace Engine
namespace Orlemby::DebugUtilities {
class FpsDisplay;
}
class ConcealmentCue;
class FreedToast;
class GameManager;
class GrassDetector;
class SeekerReach;
class Hider;
class HiderMarker;
class HiderTrail;
class OffscreenTargetIndicator;
class VelocityAnimator;

namespace App::SceneParts {

// An animator on the body and the flags and facing from the character's ground motion.
VelocityAnimator& AddMotionLook(Engine::SceneObject& character, Engine::Transform& body);

// A trail renderer on the hider that emits in bursts, and afresh on entering grass.
HiderTrail& AddTrail(Engine::SceneObject& hider, GrassDetector& detector, Engine::Color color);

// The shadow disc under a hider and the marker that tints it and the body by the catch rule.
HiderMarker& AddHiderMarker(Engine::Scene& scene, Hider& hider, Engine::Renderer* body);

// A canvas with an arrow at the screen's edge toward the player's hider (hider role) or the
// free hider nearest the seeker (seeker role), hidden while that target is in view.
OffscreenTargetIndicator& AddOffscreenArrow(Engine::Scene& scene, Engine::Camera& mainCamera, Hider* player,
                                            const std::vector<Hider*>& bots);

// The active seeker's reach on the ground (fill and outline), its radii read from that hider.
SeekerReach& AddSeekerReach(Engine::Scene& scene, Hider* rule);

// The hider role's "Hidden"/"Exposed" cue for the player's hider, as a box on that canvas.
ConcealmentCue& AddConcealmentCue(Engine::Scene& scene, Engine::SceneObject& canvas, Hider* player,
                                  GameManager* manager);

// The hider role's "{0} is free!" when a caged bot walks free, as a box on that canvas.
FreedToast& AddFreedToast(Engine::Scene& scene, Engine::SceneObject& canvas, const std::vector<Hider*>& bots,
                          GameManager* manager);

// The frame-rate label along the top of the screen, on a backing; F3 shows and hides it, and the
// choice is kept in the settings, so it holds across reloads and launches. Made anew for the
// new size when the window is resized, so it keeps to the HUD's scale.
Orlemby::DebugUtilities::FpsDisplay& AddFrameRateDisplay(Engine::Scene& scene, bool shown);
// The label alone, sized for the screen as it is now.
Orlemby::DebugUtilities::FpsDisplay& MakeFrameRateLabel(Engine::Scene& scene, bool shown);

}  // namespace App::SceneParts

// Turns the arrow's image toward its rect's up direction: the image is drawn upright, so one of
// sixteen pre-drawn arrows is chosen for the direction.
class ArrowSprite : public Engine::Component {
protected:
    void Created() override;
    void LateFrame() override;
};

// F3: shows or hides the frame-rate label and keeps the choice in the settings; replaces the
// label by one made for the new size when the screen's size changes.
class FrameRateToggle : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Frame() override;

private:
    Engine::Ref<Orlemby::DebugUtilities::FpsDisplay> _display;
    Engine::Vector2Int _madeFor{0, 0};  // the screen size the label was made for
};
