/*
 * Moves a physics body by writing its pose or velocity directly, with no state kept between calls.
 */
#include "toolkit/extensions/RigidbodyExtensions.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Orlemby::Extensions {

void RigidbodyExtensions::RotateAround(Engine::RigidBody& rigidbody, Engine::Vector3 pivot,
                                       Engine::Quaternion rotation) {
    // Only the offset from the pivot is rotated, so the body keeps its distance from it.
    rigidbody.SetPosition(pivot + rotation * (rigidbody.Position() - pivot));
    rigidbody.GetTransform().SetRotation(rigidbody.Rotation() * rotation);
    const Engine::Vector3 euler = Engine::Math::EulerAngles(rigidbody.Rotation());
    rigidbody.SetRotation(Engine::Math::Euler(euler.x, 0, euler.z));
}

void RigidbodyExtensions::MoveVelocity(Engine::RigidBody& rigidbody, Engine::Vector3 position) {
    const float dt = Engine::Time::DeltaTime();
    // Written as a negation so that a NaN frame time returns too.
    if (!(dt > 0)) return;
    rigidbody.SetVelocity((position - rigidbody.Position()) / dt);
}

}  // namespace Orlemby::Extensions
