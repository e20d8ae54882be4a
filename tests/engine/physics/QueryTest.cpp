#include <gtest/gtest.h>

#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

// Along +z from the origin: a body without colliders at z = 1, a trigger box on layer 0 at
// z = 3 and a solid box on layer 9 at z = 6, each a unit box (the bare body a point).
class QueryTest : public TestSupport::SceneTest {
protected:
    void SetUp() override {
        SceneObject& bare = Create("Bare body");
        bare.GetTransform().SetPosition({0, 0, 1});
        bare.AddComponent<RigidBody>().SetIsKinematic(true);
        Box("Trigger", 3, 0).SetIsTrigger(true);
        Box("Solid", 6, 9);
    }
    BoxCollider& Box(const char* name, float z, int layer) {
        SceneObject& o = Create(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({0, 0, z});
        return o.AddComponent<BoxCollider>();
    }
    PhysicsWorld& World() { return Scene().System<PhysicsWorld>(); }
};

constexpr int kAll = PhysicsWorld::AllLayers;
constexpr int kNotNine = ~(1 << 9);
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr auto kCollide = QueryTriggerInteraction::Collide;

struct CastCase {
    int layerMask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
};
const CastCase kCastCases[] = {
    {kAll, kIgnore, "Solid"},      // the trigger and the bare body are passed through
    {kAll, kCollide, "Trigger"},   // asked for, the trigger is met first
    {kNotNine, kIgnore, nullptr},  // the solid's layer is masked out
    {kNotNine, kCollide, "Trigger"}, {1 << 9, kCollide, "Solid"},  // the trigger's layer is masked out
    {0, kCollide, nullptr},
};

// Ray casts, sphere casts and overlaps let the same colliders through.
TEST_F(QueryTest, RaysAndSpheresFilterLayersTriggersAndBareBodiesAlike) {
    for (const CastCase& c : kCastCases) {
        SCOPED_TRACE(testing::Message()
                     << "mask " << c.layerMask << ", triggers " << static_cast<int>(c.triggers));
        RaycastHit hit;
        const bool ray = World().Raycast({0, 0, 0}, Vectors::Forward, hit, 20.0f, c.layerMask, c.triggers);
        ASSERT_EQ(ray, c.expected != nullptr);
        if (ray) {
            EXPECT_EQ(hit.collider->Object().Name(), c.expected);
            EXPECT_NEAR(hit.distance, std::string(c.expected) == "Solid" ? 5.5f : 2.5f, 1e-3f);
        }
        const bool sweep =
            World().SphereCast({0, 0, 0}, 0.25f, Vectors::Forward, hit, 20.0f, c.layerMask, c.triggers);
        ASSERT_EQ(sweep, c.expected != nullptr);
        if (sweep) {
            EXPECT_EQ(hit.collider->Object().Name(), c.expected);
            EXPECT_NEAR(hit.distance, std::string(c.expected) == "Solid" ? 5.25f : 2.25f, 0.02f);
        }
    }

    struct OverlapCase {
        float z;
        int layerMask;
        QueryTriggerInteraction triggers;
        const char* expected;
    } const overlaps[] = {
        {3, kAll, kCollide, "Trigger"},  {3, kAll, kIgnore, nullptr},  {6, kAll, kIgnore, "Solid"},
        {6, kNotNine, kIgnore, nullptr}, {1, kAll, kCollide, nullptr},  // the bare body is no collider
    };
    for (const OverlapCase& c : overlaps) {
        SCOPED_TRACE(testing::Message() << "overlap at z " << c.z << ", mask " << c.layerMask);
        const auto found = World().OverlapSphere({0, 0, c.z}, 0.3f, c.layerMask, c.triggers);
        if (!c.expected) {
            EXPECT_TRUE(found.empty());
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0]->Object().Name(), c.expected);
        }
    }
}

}  // namespace
