/*
 * Drives rigid bodies, colliders and layers in a small scene, stepping time by hand and comparing
 * poses, hook calls and query results with numbers worked out beforehand. Each test builds its
 * objects, adds recording components that copy down what their hooks receive, steps the scene,
 * then reads the records. Frame time and physics time are kept apart: bodies advance in steps of
 * 0.02 s, and the time left over carries into the next frame, so the length and order of Step
 * calls decide many of the expected values. Floor and Capsule supply the usual setup, a surface at
 * y = 0 and a body whose centre rests at y = 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

// Records the contact hooks its object receives.
class ContactLog final : public Component {
public:
    // One hook call. Trigger entries leave contacts empty, because that hook is handed a collider
    // and no contact points.
    struct Entry {
        std::string hook;
        std::string other;
        std::vector<ContactPoint> contacts;
    };
    // In order of arrival: the front is the first thing that happened, the back the latest.
    std::vector<Entry> entries;
    // Matches the whole string, so a misspelt hook name gives 0 and would quietly satisfy a test
    // that expects none.
    int Count(const std::string& hook) const {
        int n = 0;
        for (const auto& e : entries) n += e.hook == hook;
        return n;
    }

protected:
    // The name and points are stored in the entry itself, so it can still be read after the other
    // object has moved on or gone.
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
    // The centre lies at y = -0.5, so the default height of 1 puts the top face at y = 0. Another
    // height or a rotation moves that surface, and with it the resting heights the tests expect.
    BoxCollider& Floor(Vector3 size = {20, 1, 20}, Quaternion rotation = QuaternionIdentity) {
        SceneObject& o = Create("Floor");
        o.GetTransform().SetPositionAndRotation({0, -0.5f, 0}, rotation);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // Returns the body; the object is reached through Object(). The collider keeps its default
    // size, which the tests take as radius 0.5 and half height 1.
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
    // Kept upright, the capsule must come to rest with its centre one half height, 1.0, above the
    // floor.
    body.SetFreezeRotation(true);
    // Inside this test the name hides the fixture's own log of messages.
    auto& log = body.Object().AddComponent<ContactLog>();
    auto& floorLog = Scene().Find("Floor")->AddComponent<ContactLog>();

    StepSeconds(0.2f);
    EXPECT_LT(body.Position().y, 3.0f);
    EXPECT_LT(body.Velocity().y, -1.0f);
    // Still in the air: there are 2 units to fall before the capsule's lower end meets the floor.
    EXPECT_EQ(log.entries.size(), 0u);

    StepSeconds(2.0f);
    EXPECT_NEAR(body.Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(body.GetTransform().Position().y, body.Position().y, 1e-4f);
    // Asserted rather than expected, since the lines below index into the entries.
    ASSERT_GE(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].hook, "Enter");
    EXPECT_EQ(log.entries[0].other, "Floor");
    EXPECT_EQ(log.Count("Enter"), 1);
    EXPECT_EQ(log.entries.back().hook, "Stay");
    for (const auto& e : log.entries) {
        ASSERT_FALSE(e.contacts.empty());
        for (const ContactPoint& p : e.contacts) {
            // A contact normal points towards the object that hears of it, so the capsule sees it
            // pointing up.
            EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
            EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        }
    }
    // The floor hears of it too, with normals pointing at the floor.
    ASSERT_FALSE(floorLog.entries.empty());
    EXPECT_EQ(floorLog.entries[0].other, "Capsule");
    EXPECT_NEAR(floorLog.entries.back().contacts.at(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, SlopeOfSixtyDegreesGivesNormalWithHalfUp) {
    // A wide box tilted 60 degrees about z; the capsule lands on its face and slides down it.
    SceneObject& slope = Create("Slope");
    // The face's normal leans 60 degrees from vertical, so its y part is cos 60 = 0.5, the value
    // checked below.
    slope.GetTransform().SetRotation(Math::Euler(0, 0, 60));
    slope.AddComponent<BoxCollider>().SetSize({40, 1, 10});
    // Two units out along the normal is clear of the box. Its half thickness takes 0.5, and the
    // upright capsule reaches 0.5 * cos 60 + 0.5 = 0.75 towards it, which leaves a gap of 0.75 to
    // fall through.
    RigidBody& body = Capsule(slope.GetTransform().Up() * 2.0f);
    body.SetFreezeRotation(true);
    auto& log = body.Object().AddComponent<ContactLog>();
    StepSeconds(1.0f);
    // Without an entry the loop below would check nothing and pass.
    ASSERT_FALSE(log.entries.empty());
    for (const auto& e : log.entries)
        for (const ContactPoint& p : e.contacts) EXPECT_NEAR(p.normal.y, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerEnteredLeftAndEnteredAgainGivesTwoEnters) {
    SceneObject& zone = Create("Zone");
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    RigidBody& mover = Capsule({-3, 0, 0}, "Mover");
    mover.SetIsKinematic(true);
    auto& moverLog = mover.Object().AddComponent<ContactLog>();

    // The first step carries the body to its target; the second leaves time for an overlap there
    // to be reported.
    auto moveTo = [&](Vector3 p) {
        mover.MovePosition(p);
        Step(2, 0.02f);
    };
    // Off the box's corner: the bounding boxes overlap, the shapes are 0.07 apart.
    moveTo({-0.9f, 0, -0.9f});
    // The box's corner is at (-0.5, -0.5) in x and z, 0.4 * sqrt(2) = 0.566 from the capsule's
    // axis. Less the radius of 0.5, that leaves 0.066, so a test of bounding boxes alone would
    // wrongly count an entry here.
    EXPECT_EQ(zoneLog.Count("Trigger"), 0);
    moveTo({0, 0, 0});
    moveTo({0.1f, 0, 0});  // still inside: no new entry
    moveTo({3, 0, 0});
    moveTo({0, 0, 0});
    // One entry for each arrival from outside; the move to 0.1 adds none. Both sides hear of each.
    EXPECT_EQ(zoneLog.Count("Trigger"), 2);
    EXPECT_EQ(moverLog.Count("Trigger"), 2);
    EXPECT_EQ(moverLog.entries.front().other, "Zone");
    EXPECT_EQ(zoneLog.entries.front().other, "Mover");
    // Triggers take no part in collision responses or collision hooks.
    EXPECT_EQ(zoneLog.Count("Enter") + zoneLog.Count("Stay"), 0);
}

TEST_F(PhysicsTest, KinematicMoveLandsOnItsTargetInOneStep) {
    RigidBody& body = Capsule({0, 0, 0});
    body.SetIsKinematic(true);
    // A step at the old pose first, so the single step after the move has to account for all of
    // it.
    Step(1, 0.02f);
    body.MovePosition({1, 2, 3});
    body.MoveRotation(Math::Euler(0, 90, 0));
    Step(1, 0.02f);
    // Compared exactly: a kinematic move must end on its target, not approach it.
    EXPECT_EQ(body.Position(), Vector3(1, 2, 3));
    EXPECT_EQ(body.GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_LT(Math::Angle(body.Rotation(), Math::Euler(0, 90, 0)), 0.01f);
}

TEST_F(PhysicsTest, InterpolationShowsThePoseBetweenTheLastTwoSteps) {
    RigidBody& smooth = Capsule({0, 0, 0}, "Smooth");
    // Same motion without interpolation, set 5 units aside so that the two never touch.
    RigidBody& plain = Capsule({0, 0, 5}, "Plain");
    for (RigidBody* b : {&smooth, &plain}) {
        b->SetUseGravity(false);
        b->SetVelocity({1, 0, 0});
    }
    smooth.SetInterpolation(RigidBodyInterpolation::Interpolate);
    // Frames of 0.03 s against steps of 0.02 s: after two frames, 3 steps have run and 0.0 s is left;
    // after three, 4 steps and 0.01 s.
    Step(3, 0.03f);
    // Position() on the body is the pose of the last step; the transform holds the one shown.
    const float lastStep = smooth.Position().x;
    EXPECT_NEAR(lastStep, 0.08f, 1e-5f);
    EXPECT_NEAR(plain.GetTransform().Position().x, 0.08f, 1e-5f);
    const float shown = smooth.GetTransform().Position().x;
    EXPECT_GT(shown, 0.06f);
    EXPECT_LT(shown, lastStep);
    // Half a step is left over, so the shown pose is half way from step 3 at 0.06 to step 4 at
    // 0.08.
    EXPECT_NEAR(shown, 0.07f, 1e-4f);
}

TEST_F(PhysicsTest, InterpolationBlendsByTheRuntimesLeftoverAfterEachFrame) {
    // 1 m/s against steps of 0.02 s: step n ends at x = 0.02 n, and the shown pose is the runtime's
    // leftover (over the step) of the way from the last step but one to the last.
    RigidBody& smooth = Capsule({0, 0, 0}, "Smooth");
    smooth.SetUseGravity(false);
    smooth.SetVelocity({1, 0, 0});
    smooth.SetInterpolation(RigidBodyInterpolation::Interpolate);
    // The rows are one continuous run: each starts from the leftover and position the previous one
    // ended with, so they can't be reordered or removed singly. For example, 0.014 s left plus a
    // frame of 0.03 s gives two steps and 0.004 s, a fifth of the way from 0.06 to 0.08, hence
    // 0.064.
    struct FrameCase {
        float deltaTime, timeScale, shown;
        const char* what;
    };
    for (const FrameCase& f : {
             FrameCase{0.05f, 1, 0.03f, "two steps, 0.01 s left: half way from 0.02 to 0.04"},
             FrameCase{0.004f, 1, 0.034f, "no step, 0.014 s left"},
             FrameCase{0.05f, 0, 0.034f, "time stands still: no step, the same leftover"},
             FrameCase{0.03f, 1, 0.064f, "two steps, 0.004 s left"},
             FrameCase{1.0f, 1, 0.24f, "eight steps at most, the leftover kept to one step: the last pose"},
             FrameCase{0.01f, 1, 0.25f, "one step, 0.01 s left"},
         }) {
        Time::SetTimeScale(f.timeScale);
        Step(1, f.deltaTime);
        EXPECT_NEAR(smooth.GetTransform().Position().x, f.shown, 1e-5f) << f.what;
    }
    // The last row already ends at 1; this keeps a changed list of rows from leaving time scaled.
    Time::SetTimeScale(1);
}

TEST_F(PhysicsTest, AWorldMadeByASceneLoadBlendsByTheRuntimesLeftover) {
    Step(1, 0.03f);  // one step, 0.01 s left over in the runtime
    // Filled in by the load callback and read after it.
    RigidBody* smooth = nullptr;
    Load([&](Engine::Scene& scene) {
        SceneObject& o = scene.CreateObject("Smooth");
        smooth = &o.AddComponent<RigidBody>();
        o.AddComponent<CapsuleCollider>();
        smooth->SetUseGravity(false);
        smooth->SetVelocity({1, 0, 0});
        smooth->SetInterpolation(RigidBodyInterpolation::Interpolate);
    });
    // 0.025 s: one step (to x = 0.02) and 0.005 s left, a quarter of the way from 0 to 0.02. A world
    // that counted from its own start would see 0.015 s less than one step and show 0.
    Step(1, 0.015f);
    EXPECT_NEAR(smooth->GetTransform().Position().x, 0.005f, 1e-5f);
}

// Writes down where its object stands at each Frame.
class FramePositions final : public Component {
public:
    // One sample per Frame call, so neighbours are one frame apart.
    std::vector<float> x;

protected:
    void Frame() override { x.push_back(GetTransform().Position().x); }
};

TEST_F(PhysicsTest, FrameHooksSeeTheInterpolatedPoseOnEveryFrame) {
    // 60 frames a second against 50 steps: one frame in six runs no step. A Frame hook must see the
    // same interpolated pose on frames with and without a step, so the body advances evenly.
    RigidBody& smooth = Capsule({0, 0, 0}, "Smooth");
    smooth.SetUseGravity(false);
    smooth.SetVelocity({6, 0, 0});
    smooth.SetInterpolation(RigidBodyInterpolation::Interpolate);
    auto& seen = smooth.Object().AddComponent<FramePositions>();
    Step(40);
    ASSERT_EQ(seen.x.size(), 40u);
    // The first frame, 1/60 s, is shorter than a step and moves nothing, so the early samples are
    // skipped. After that each frame must advance 0.1; without interpolation it would be 0.12 on a
    // frame with a step and 0 on one without.
    for (size_t i = 10; i < seen.x.size(); ++i)
        EXPECT_NEAR(seen.x[i] - seen.x[i - 1], 6.0f / 60, 1e-3f) << "frame " << i;
}

TEST_F(PhysicsTest, LayersKeptApartPassThroughEachOther) {
    // Set as (8, 9) and read back below as (9, 8): the order of the two layers must not matter.
    Scene().System<PhysicsWorld>().IgnoreLayerCollision(8, 9);
    Floor().Object().SetLayer(9);
    RigidBody& ghost = Capsule({0, 2, 0}, "Ghost");
    ghost.Object().SetLayer(8);
    auto& ghostLog = ghost.Object().AddComponent<ContactLog>();
    // The control: it keeps the layer it was created with and must land on the same floor the
    // ghost falls through.
    RigidBody& solid = Capsule({3, 2, 0}, "Solid");
    StepSeconds(1.5f);
    EXPECT_LT(ghost.Position().y, -2.0f);
    EXPECT_TRUE(ghostLog.entries.empty());
    EXPECT_NEAR(solid.Position().y, 1.0f, 0.05f);
    EXPECT_TRUE(Scene().System<PhysicsWorld>().GetIgnoreLayerCollision(9, 8));

    // Queries see layers through their mask.
    RaycastHit hit;
    auto& world = Scene().System<PhysicsWorld>();
    // The mask has one bit per layer: 1 << 9 lets the ray see the floor, while 1 << 3 below names
    // a layer this test puts nothing on, so the same ray misses.
    EXPECT_TRUE(world.Raycast({0, 5, 0}, Vectors::Down, hit, 10.0f, 1 << 9));
    EXPECT_EQ(&hit.collider->Object(), Scene().Find("Floor"));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(world.Raycast({0, 5, 0}, Vectors::Down, hit, 10.0f, 1 << 3));
}

TEST_F(PhysicsTest, OverlapSphereAndSphereCastFindColliders) {
    Floor();
    // Kinematic, so it hangs where it is put, spanning y from 4 to 6.
    Capsule({0, 5, 0}).SetIsKinematic(true);
    auto& world = Scene().System<PhysicsWorld>();
    // The sphere surrounds the capsule's lower tip and is far above the floor, so exactly one
    // collider is expected.
    const auto found = world.OverlapSphere({0, 4, 0}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Object().Name(), "Capsule");
    EXPECT_TRUE(world.OverlapSphere({5, 3, 5}, 0.5f).empty());
    RaycastHit hit;
    ASSERT_TRUE(world.SphereCast({0, 5, -5}, 0.25f, Vectors::Forward, hit, 10.0f));
    EXPECT_EQ(hit.collider->Object().Name(), "Capsule");
    // The distance is how far the sphere's centre travels: 5 less the capsule's radius of 0.5 and
    // its own 0.25.
    EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
}

namespace {
// Destroys whatever it touches at once, from inside the contact report.
class Destroyer final : public Component {
protected:
    // The object goes while contacts are still being reported, not at the end of the frame.
    void CollisionEnter(const Collision& c) override { GetScene().DestroyImmediate(c.Object()); }
};
}  // namespace

TEST_F(PhysicsTest, HookThatDestroysTheOtherObjectMidReportDoesNoHarm) {
    Floor().Object().AddComponent<Destroyer>();
    RigidBody& a = Capsule({0, 1.01f, 0}, "A");
    // A listener on the doomed object, so the report also has a receiver that may vanish half way
    // through it.
    a.Object().AddComponent<ContactLog>();
    Capsule({3, 1.01f, 0}, "B");
    StepSeconds(0.3f);
    EXPECT_EQ(Scene().Find("A"), nullptr);
    EXPECT_EQ(Scene().Find("B"), nullptr);
    EXPECT_NE(Scene().Find("Floor"), nullptr);
    // Steps the world on after the bodies are gone. The reference to A's body must not be used by
    // now.
    Step(5);
}

TEST_F(PhysicsTest, SceneLoadMakesAFreshWorldSoARunRepeatsExactly) {
    auto run = [&] {
        Load([](Engine::Scene& scene) {
            auto& floor = scene.CreateObject("Floor");
            floor.GetTransform().SetPosition({0, -0.5f, 0});
            floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
            for (int i = 0; i < 5; ++i) {
                auto& o = scene.CreateObject("Box");
                // Tilted boxes, each offset by 0.3 and 1.1 higher than the last, strike one
                // another as they fall, so a small difference between runs would grow and show in
                // the final poses.
                o.GetTransform().SetPositionAndRotation({i * 0.3f, 1.0f + i * 1.1f, 0},
                                                        Math::Euler(10.0f * i, 0, 5));
                o.AddComponent<RigidBody>();
                o.AddComponent<BoxCollider>();
            }
        });
        StepSeconds(1.5f);
        std::vector<Vector3> poses;
        for (RigidBody* b : Scene().FindComponents<RigidBody>()) poses.push_back(b->Position());
        return poses;
    };
    const auto first = run();
    const auto second = run();
    // Rules out two empty lists comparing equal. The comparison after it is exact and also needs
    // both runs to list the bodies in the same order.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first, second);
}

namespace {
// Notes the fixed-step hooks and contact hooks in the order they come, with the world's step count.
class StepOrder final : public Component {
public:
    // Each hook's name with the step count read at the moment it was called.
    std::vector<std::pair<std::string, int>> events;

protected:
    void PhysicsStep() override { events.emplace_back("PhysicsStep", Steps()); }
    void CollisionEnter(const Collision&) override { events.emplace_back("Enter", Steps()); }
    void CollisionStay(const Collision&) override { events.emplace_back("Stay", Steps()); }

private:
    int Steps() { return GetScene().System<PhysicsWorld>().StepCount(); }
};
}  // namespace

TEST_F(PhysicsTest, PhysicsStepHooksComeBeforeTheStepAndContactHooksAfterIt) {
    Floor();
    RigidBody& body = Capsule({0, 1.2f, 0});
    auto& order = body.Object().AddComponent<StepOrder>();
    StepSeconds(0.5f);
    // Counts the PhysicsStep hooks seen so far. The first must read 0 from the world and raises
    // this to 1; a contact hook from that same step must then read 1.
    int steps = 0;
    bool entered = false;
    for (const auto& [hook, count] : order.events) {
        if (hook == "PhysicsStep") {
            EXPECT_EQ(count, steps) << "the world has not stepped yet";
            ++steps;
        } else {
            EXPECT_EQ(count, steps) << hook << " follows its own step";
            // Also checks the sequence: one Enter, then nothing but Stay.
            EXPECT_EQ(hook, entered ? "Stay" : "Enter");
            entered = true;
        }
    }
    EXPECT_TRUE(entered);
}

namespace {
// Throws from the first collision it hears of.
class FaultyListener final : public Component {
public:
    int heard = 0;

protected:
    void CollisionEnter(const Collision&) override {
        // Counted before the throw, so the failing call is included. CollisionStay adds to the
        // same count, and any later call would push it past 1.
        ++heard;
        throw std::runtime_error("listener broke");
    }
    void CollisionStay(const Collision&) override { ++heard; }
};
}  // namespace

TEST_F(PhysicsTest, AContactHookThatThrowsSwitchesOnlyItsComponentOff) {
    Floor();
    RigidBody& body = Capsule({0, 1.2f, 0});
    auto& faulty = body.Object().AddComponent<FaultyListener>();
    // Sits on the same object as the faulty component, to show that the others there go on
    // hearing.
    auto& after = body.Object().AddComponent<ContactLog>();
    auto& floorLog = Scene().Find("Floor")->AddComponent<ContactLog>();
    StepSeconds(1.0f);
    // Logged once, switched off, and it hears nothing more; the others hear every step.
    EXPECT_EQ(faulty.heard, 1);
    EXPECT_FALSE(faulty.IsEnabled());
    // Here log is the fixture's message log. The assert guards the back() calls below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Entries().back().message.find("CollisionEnter of "), std::string::npos);
    EXPECT_NE(log.Entries().back().message.find("listener broke"), std::string::npos);
    EXPECT_EQ(after.Count("Enter"), 1);
    EXPECT_GT(after.Count("Stay"), 10);
    // Both sides hear of each step, so the throw on one object must cost the floor no Stay.
    EXPECT_EQ(floorLog.Count("Stay"), after.Count("Stay"));
    EXPECT_NEAR(body.Position().y, 1.0f, 0.05f);
}
