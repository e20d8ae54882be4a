#pragma once
// Keeps its object facing the main camera (name labels over the characters).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LookAt : public Engine::Component {
protected:
    void Created() override;
    void Frame() override;

private:
    Engine::Ref<Engine::Transform> _target;
};
