#pragma once
// The player's own character seen through what stands between it and the camera: a flat,
// see-through copy of its body, drawn over everything, is switched on while a collider (a wall,
// a crate) cuts the camera's line to some part of the body, and off while all of it is in view.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class Silhouette : public Engine::Component {
public:
    // Whether something hid the body, in part or in whole, at the last LateFrame.
    bool Hidden() const { return _hidden; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void LateFrame() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;  // the overlay copy of the body
    float _height = 0.9f;                     // the body's middle above the object's origin, units
    float _reach = 0.55f;                     // how far the body reaches up and down from it, units
    bool _hidden = false;
};
