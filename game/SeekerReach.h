#pragma once
// The catch rule drawn on the ground around the active seeker, in both roles: the inner circle
// (caught however the seeker faces) and the cone out to the vision radius, cut where the line
// over the navigation mesh is blocked, as the rule cuts it. A translucent fill on the ground and
// a two-tone outline drawn over the grass, so the shape reads on grass and dirt alike and by its
// outline, not by colour alone. Dimmer while the seeker still counts; gone when no seeker hunts.
// Presentation only: the rule itself is Hider::CatchTest. The ray casts and meshes are made when
// a camera first draws the reach after the seeker moved, so a headless run that draws no screen
// pays nothing for it.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

class Hider;
class Seeker;
class SeekerReach;

// Draws one part of a SeekerReach (its fill or its outline), asking the reach to bring its
// drawing up to date first.
class ReachRenderer final : public Engine::Renderer {
public:
    Engine::Mesh& Mesh() { return *_mesh; }

    void VisitFields(Engine::FieldVisitor& v) override;
    Engine::Bounds WorldBounds() const override;
    void Render(Engine::GraphicsDevice& device, const Engine::Camera& camera) override;

private:
    Engine::Ref<SeekerReach> _reach;
    std::shared_ptr<Engine::Mesh> _mesh = std::make_shared<Engine::Mesh>();
};

class SeekerReach : public Engine::Component {
public:
    // The outline as drawn now, in x-z world coordinates around the seeker; empty when hidden.
    const std::vector<Engine::Vector2>& Outline();
    bool Showing() const { return _showing; }
    // Whether the drawn reach holds this x-z point.
    bool Contains(Engine::Vector2 point);
    // Where the reach can reach: around the seeker, out to the vision radius.
    Engine::Bounds Bounds() const;
    // Brings the outline and the meshes up to date with the seeker (ray casts and all).
    void Build();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void LateFrame() override;

private:
    void Rebuild();
    void Hide();
    float InnerRadius() const;
    float VisionRadius() const;

    Engine::Ref<ReachRenderer> _fillRenderer;     // on the ground, depth tested
    Engine::Ref<ReachRenderer> _outlineRenderer;  // over everything (an overlay material)
    Engine::Ref<Hider> _rule;                     // a hider whose catch radii are drawn
    float _height = 0.04f;                        // above the ground, units
    float _outlineWidth = 0.16f;                  // units
    float _coneStepDegrees = 1.5f;                // ray spacing inside the cone
    float _circleStepDegrees = 6;                 // point spacing on the inner circle
    Engine::Color _fillColor{1, 0.95f, 0.55f, 0.3f};
    Engine::Color _edgeDark{0, 0, 0, 0.55f};
    Engine::Color _edgeLight{1, 0.95f, 0.65f, 0.95f};
    float _countingAlpha = 0.45f;  // the whole drawing's opacity while the seeker counts

    std::vector<Engine::Vector2> _outline;
    Engine::Vector2 _center{0};
    Engine::Ref<Seeker> _seeker;  // whose reach is shown
    bool _showing = false;
    bool _stale = false;  // the seeker moved, turned or began seeking since the last Build
    // What the last drawing was made for, so a still seeker costs no ray casts.
    Engine::Vector3 _drawnAt{0};
    Engine::Vector3 _drawnFacing{0};
    bool _drawnCounting = false;
};
