#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

// Records the contact hooks its object receives.
class ContactLog final : public Component {
public:
    struct Entry {
        std::string hook;
        std::string other;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Entry> entries;
    int Count(const std::string& hook) const {
        int n = 0;
        for (const auto& e : entries) n += e.hook == hook;
        return n;
    }

protected:
    void CollisionEnter(const Collision& c) override {
        entries.push_back({"Enter", c.Object().Name(), c.Contacts()});
    }
    void CollisionStay(const Collision& c) override {
        entries.push_back({"Stay", c.Object().Name(), c.Contacts()});
    }
    void TriggerEnter(Collider& other) override { entries.push_back({"Trigger", other.Object().Name(), {}}); }
};

class PhysicsTest : public TestSupport::SceneTest {
protected:
    BoxCollider& Floor(Vector3 size = {20, 1, 20}, Quaternion rotation = QuaternionIdentity) {
        SceneObject& o = Create("Floor");
        o.GetTransform().SetPositionAndRotation({0, -0.5f, 0}, rotation);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    RigidBody& Capsule(Vector3 position, std::string name = "Capsule") {
        SceneObject& o = Create(std::move(name));
        o.GetTransform().SetPosition(position);
        auto& body = o.AddComponent<RigidBody>();
        o.AddComponent<CapsuleCollider>();
        return body;
    }
};

}  // namespace

TEST_F(PhysicsTest, BodyFallsLandsAndReportsGroundContactThenStays) {
    Floor();
    RigidBody& body = Capsule({0, 3, 0});
    body.SetFreezeRotation(true);
    auto& log = body.Object().AddComponent<ContactLog>();
    auto& floorLog = Scene().Find("Floor")->AddComponent<ContactLog>();

    StepSeconds(0.2f);
    EXPECT_LT(body.Position().y, 3.0f);
    EXPECT_LT(body.Velocity().y, -1.0f);
    EXPECT_EQ(log.entries.size(), 0u);

    StepSeconds(2.0f);
    EXPECT_NEAR(body.Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(body.GetTransform().Position().y, body.Position().y, 1e-4f);
    ASSERT_GE(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].hook, "Enter");
    EXPECT_EQ(log.entries[0].other, "Floor");
    EXPECT_EQ(log.Count("Enter"), 1);
    EXPECT_EQ(log.entries.back().hook, "Stay");
    for (const auto& e : log.entries) {
        ASSERT_FALSE(e.contacts.empty());
        for (const ContactPoint& p : e.contacts) {
            EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
            EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        }
    }
    // The floor hears of it too, with normals pointing at the floor.
    ASSERT_FALSE(floorLog.entries.empty());
    EXPECT_EQ(floorLog.entries[0].other, "Capsule");
    EXPECT_NEAR(floorLog.entries.back().contacts.at(0).normal.y, -1.0f, 1e-3f);
}
