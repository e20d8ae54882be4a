#pragma once
// What a hider's look says about the catch rule, in both roles: a shadow disc on the ground
// under it shows where it stands; the disc turns red and the body takes a red tint while the
// rule would catch it now (out of the grass, in the active seeker's reach, the line clear); in
// grass the body is dimmed (the seeker role's fade does that on its own) and the disc fades, or
// goes where the seeker must not see it. Presentation only: the rule itself is Hider::CatchTest.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"

class Hider;

class HiderMarker : public Engine::Component {
public:
    enum class Look { Caught, InGrass, Exposed, Catchable };

    // What the hider should show now, from the rule and the active seeker.
    Look Current() const;
    // The look drawn at the last LateFrame.
    Look Shown() const { return _shown; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void LateFrame() override;

private:
    void Paint(Engine::Renderer& renderer, Engine::PropertyBlock& block, Engine::Color color);

    Engine::Ref<Engine::Renderer> _body;
    Engine::Ref<Engine::Renderer> _ring;
    Engine::Color _shadowColor{0, 0, 0, 0.38f};
    Engine::Color _catchableColor{1, 0.15f, 0.1f, 0.85f};
    Engine::Color _catchableTint{1, 0.1f, 0.05f, 1};
    float _catchableTintShare = 0.55f;
    float _grassDimming = 0.45f;      // share of the body's colour kept in grass
    float _grassShadowAlpha = 0.12f;  // the disc in grass, where it may show
    float _catchableScale = 1.35f;    // the disc grows while the hider is catchable

    Engine::Ref<Hider> _hider;
    Engine::Vector3 _ringScale{1};
    Engine::PropertyBlock _bodyBlock, _ringBlock;
    Look _shown = Look::Exposed;
};
