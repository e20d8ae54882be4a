#pragma once

#include "engine/physics/RigidBody.h"

namespace Orlemby::Extensions {

class RigidbodyExtensions final {
public:
    RigidbodyExtensions() = delete;

    // Swings the body about the pivot, composes the rotation onto its transform, then keeps
    // only pitch and roll of the body's rotation (no yaw). How the transform and the body are
    // synchronised in between is the physics world's.
    static void RotateAround(Engine::RigidBody& rigidbody, Engine::Vector3 pivot,
                             Engine::Quaternion rotation);
    // The velocity that reaches the position in one frame. With a frame time of 0 (a paused
    // game) no velocity would do: the velocity is left as it was.
    static void MoveVelocity(Engine::RigidBody& rigidbody, Engine::Vector3 position);
};

}  // namespace Orlemby::Extensions
