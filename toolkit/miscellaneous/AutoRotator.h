#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Orlemby::Miscellaneous {

// Spins its object about the vertical axis at a constant rate.
class AutoRotator final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_rotationSpeed", _rotationSpeed);
        v.Field("_rotationSpace", _rotationSpace);
    }

protected:
    void Frame() override;

private:
    float _rotationSpeed = 0;  // degrees per second
    Engine::Space _rotationSpace = Engine::Space::World;
};

}  // namespace Orlemby::Miscellaneous
