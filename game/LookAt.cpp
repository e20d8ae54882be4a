#include "game/LookAt.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void LookAt::Created() {
    if (Engine::Camera* camera = Engine::Camera::Main()) _target.Reset(&camera->GetTransform());
}

void LookAt::Frame() {
    // No main camera (or it is gone): nothing to face.
    if (const Engine::Transform* target = _target.Get())
        GetTransform().LookAt(target->Position(), Engine::Vectors::Up);
}
