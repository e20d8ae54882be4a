#pragma once
// The catch rule drawn on the ground around the active seeker, in both roles: the inner circle
// (caught however the seeker faces) and the cone out to the vision radius, cut where the line
// over the navigation mesh is blocked, as the rule cuts it. A translucent fill on the ground and
// a two-tone outline drawn over the grass, so the shape reads on grass and dirt alike and by its
// outline, not by colour alone. Dimmer while the seeker still counts; gone when no seeker hunts.
// Presentation only: the rule itself is Hider::CatchTest.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace Engine {
class Mesh;
class MeshRenderer;
}  // namespace Engine
class Hider;
class Seeker;

class SeekerReach : public Engine::Component {
public:
    // The outline drawn last, in x-z world coordinates around the seeker; empty when hidden.
    const std::vector<Engine::Vector2>& Outline() const { return _outline; }
    bool Showing() const { return !_outline.empty(); }
    // Whether the drawn reach holds this x-z point.
    bool Contains(Engine::Vector2 point) const;

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void LateFrame() override;

private:
    void Rebuild(const Seeker& seeker);
    void Hide();

    Engine::Ref<Engine::MeshRenderer> _fillRenderer;     // on the ground, depth tested
    Engine::Ref<Engine::MeshRenderer> _outlineRenderer;  // over everything (an overlay material)
    Engine::Ref<Hider> _rule;                            // a hider whose catch radii are drawn
    float _height = 0.04f;                               // above the ground, units
    float _outlineWidth = 0.16f;                         // units
    float _coneStepDegrees = 1.5f;                       // ray spacing inside the cone
    float _circleStepDegrees = 6;                        // point spacing on the inner circle
    Engine::Color _fillColor{1, 0.95f, 0.55f, 0.3f};
    Engine::Color _edgeDark{0, 0, 0, 0.55f};
    Engine::Color _edgeLight{1, 0.95f, 0.65f, 0.95f};
    float _countingAlpha = 0.45f;  // the whole drawing's opacity while the seeker counts

    std::vector<Engine::Vector2> _outline;
    Engine::Vector2 _center{0};
    std::shared_ptr<Engine::Mesh> _fillMesh;
    std::shared_ptr<Engine::Mesh> _outlineMesh;
    // What the last drawing was made for, so a still seeker costs no ray casts.
    Engine::Vector3 _drawnAt{0};
    Engine::Vector3 _drawnFacing{0};
    bool _drawnCounting = false;
};
