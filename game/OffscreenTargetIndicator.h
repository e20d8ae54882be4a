#pragma once
// An arrow at the screen's edge that points toward a target out of view. The pointer's canvas
// draws in screen space with one unit per pixel: the pointer is placed at pixel coordinates.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

class OffscreenTargetIndicator : public Engine::Component {
public:
    // Taken once, here: a later change of the screen size is not followed.
    OffscreenTargetIndicator();

    Engine::Transform* Target() const { return _target.Get(); }
    // What the arrow points at from now on (none hides it).
    void SetTarget(Engine::Transform* target) { _target.Reset(target); }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Frame() override;

private:
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Ref<Engine::Transform> _target;
    Engine::Ref<Engine::RectTransform> _pointer;
    Engine::Vector2 _screenCenter;
};
