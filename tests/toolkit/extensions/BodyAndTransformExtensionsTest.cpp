/*
 * Checks helpers that change one component of a transform's scale or position, and helpers that
 * steer a rigid body or turn it about a point. The transform test places a child under a scaled
 * and shifted parent so that local and world values differ. The body test depends on Step, because
 * the velocity helper divides by the duration of the latest frame.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/SceneTest.h"
#include "toolkit/extensions/RigidbodyExtensions.h"
#include "toolkit/extensions/TransformExtensions.h"

using Engine::Vector3;
using Orlemby::Extensions::RigidbodyExtensions;
using Orlemby::Extensions::TransformExtensions;
namespace Math = Engine::Math;
using TestSupport::ExpectNear;

namespace {

using ExtensionsTest = TestSupport::SceneTest;

TEST_F(ExtensionsTest, TransformExtensionsSetOneComponent) {
    auto& parent = Create("Parent");
    auto& child = Create("Child", &parent.GetTransform());
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetPosition({0, 1, 0});
    Engine::Transform& t = child.GetTransform();
    // The false argument selects world space: a world scale of 2 under a parent scaled by 2 is a
    // local scale of 1. The same transform is returned, which allows the nested calls below.
    EXPECT_EQ(&TransformExtensions::SetScaleX(t, 2, false), &t);
    EXPECT_EQ(t.LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(t.Parent(), &parent.GetTransform());
    TransformExtensions::SetScaleY(TransformExtensions::SetScaleZ(t, 3), 4);
    EXPECT_EQ(t.LocalScale(), Vector3(1, 4, 3));

    TransformExtensions::SetPositionY(t, 5);
    EXPECT_EQ(t.LocalPosition(), Vector3(0, 5, 0));
    TransformExtensions::SetPositionY(t, 5, false);
    ExpectNear(t.Position(), {0, 5, 0});
    // World x is set to 7 directly, while local z = -1 is doubled by the parent into world -2.
    TransformExtensions::SetPositionZ(TransformExtensions::SetPositionX(t, 7, false), -1);
    ExpectNear(t.Position(), {7, 5, -2});
}

TEST_F(ExtensionsTest, RigidbodyExtensions) {
    auto& object = Create("Body");
    object.AddComponent<Engine::SphereCollider>();
    auto& body = object.AddComponent<Engine::RigidBody>();
    body.SetUseGravity(false);
    Step(1, 0.5f);
    // Covering 2 units in a frame of 0.5 s takes a velocity of 2 / 0.5 = 4.
    RigidbodyExtensions::MoveVelocity(body, {2, 0, 0});
    ExpectNear(body.Velocity(), {4, 0, 0});
    Step(1, 0);  // a paused frame: the velocity stays as it was, never infinite
    body.SetVelocity({4, 0, 0});
    RigidbodyExtensions::MoveVelocity(body, {9, 0, 0});
    ExpectNear(body.Velocity(), {4, 0, 0});

    body.SetVelocity({0, 0, 0});
    body.SetPosition({1, 0, 0});
    body.SetRotation(Math::Euler(10, 0, 0));
    // A quarter turn about y carries the position (1, 0, 0) around the origin to (0, 0, -1).
    RigidbodyExtensions::RotateAround(body, {0, 0, 0}, Math::Euler(0, 90, 0));
    ExpectNear(body.Position(), {0, 0, -1});
    EXPECT_NEAR(Math::EulerAngles(body.Rotation()).y, 0, 1e-3f);  // no yaw left
}

}  // namespace
