/*
 * Drives a Follow component by moving its target and stepping the scene, then reads where the
 * camera ended up. The goal is the target position plus the offset found at the start, here (0, 5,
 * -10). Each axis is switched on, limited or smoothed by its own fields. MakeFollow has to run
 * before MoveTarget or CameraAt, because it creates both objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "tests/support/SceneTest.h"
#include "toolkit/miscellaneous/Follow.h"

using Engine::Vector3;
using Engine::Fields::Apply;
using Orlemby::Miscellaneous::Follow;

namespace {

class FollowTest : public TestSupport::SceneTest {
protected:
    // A camera 10 behind and 5 above a target at the origin.
    Follow& MakeFollow(std::vector<std::pair<std::string, Engine::FieldValue>> fields) {
        target = &Create("Target");
        auto& camera = Create("Camera");
        camera.GetTransform().SetPosition({0, 5, -10});
        // Authored before it comes to life, as the scene builder does.
        camera.SetActive(false);
        auto& follow = camera.AddComponent<Follow>();
        // The pointer is cast to Engine::Object* to be stored as a field value. It is appended
        // here so tests list just the options they care about.
        fields.emplace_back("_target", static_cast<Engine::Object*>(&target->GetTransform()));
        Apply(follow, fields);
        camera.SetActive(true);
        // Steps once with the target still at the origin, so that the starting offset is settled
        // before a test moves the target.
        Step();
        return follow;
    }
    Vector3 CameraAt() { return Scene().Find("Camera")->GetTransform().Position(); }
    void MoveTarget(Vector3 p) {
        target->GetTransform().SetPosition(p);
        Step();
    }

    Engine::SceneObject* target = nullptr;
};

TEST_F(FollowTest, AllAxesOffNeverMoves) {
    MakeFollow({});
    MoveTarget({3, 4, 5});
    EXPECT_EQ(CameraAt(), Vector3(0, 5, -10));
}

TEST_F(FollowTest, UnsmoothedAxisLandsOnTheGoalAndUnfollowedAxisStays) {
    MakeFollow({{"_followX", true}, {"_followZ", true}});
    MoveTarget({3, 4, 5});
    // Goal x is 3 + 0 and goal z is 5 - 10 = -5, while y keeps 5 although the target rose to 4.
    EXPECT_EQ(CameraAt(), Vector3(3, 5, -5));
}

TEST_F(FollowTest, GreaterThanMovesForwardOnlyAndLessThanBackOnly) {
    MakeFollow(
        {{"_followZ", true}, {"_zOptions.FollowMode", static_cast<int>(Follow::FollowMode::GreaterThan)}});
    // The stored goal starts at 0: the camera at z -10 with a goal of -10 stays below 0 at 0.
    MoveTarget({0, 0, 12});
    EXPECT_FLOAT_EQ(CameraAt().z, 2);
    MoveTarget({0, 0, 4});
    EXPECT_FLOAT_EQ(CameraAt().z, 2);
    MoveTarget({0, 0, 15});
    EXPECT_FLOAT_EQ(CameraAt().z, 5);

    // The target returns to the origin first, so the second follower at z 20 gets an offset of 20.
    target->GetTransform().SetPosition({});
    auto& other = Create("Other");
    other.GetTransform().SetPosition({0, 0, 20});
    other.SetActive(false);
    auto& less = other.AddComponent<Follow>();
    Apply(less, {{"_followZ", true},
                 {"_zOptions.FollowMode", static_cast<int>(Follow::FollowMode::LessThan)},
                 {"_target", static_cast<Engine::Object*>(&target->GetTransform())}});
    other.SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(other.GetTransform().Position().z, 0);  // goal 20 is not below the stored 0
    // Goal -25 + 20 = -5 is below the stored 0 and is taken; the later goal of 20 is above -5 and
    // is refused.
    MoveTarget({0, 0, -25});
    EXPECT_FLOAT_EQ(other.GetTransform().Position().z, -5);
    MoveTarget({0, 0, 0});
    EXPECT_FLOAT_EQ(other.GetTransform().Position().z, -5);
}

TEST_F(FollowTest, SmoothingApproachesWithoutOvershootAndHonoursMaxSpeed) {
    MakeFollow({{"_followX", true}, {"_xOptions.SmoothTime", 0.5f}, {"_xOptions.MaxSpeed", 20.0f}});
    target->GetTransform().SetPosition({100, 0, 0});
    float last = 0;
    // At 20 units per second the 100 units need at least 5 seconds. 600 steps of 1/60 second give
    // 10, leaving time for the smoothed approach to settle.
    for (int i = 0; i < 600; ++i) {
        Step();
        const float x = CameraAt().x;
        EXPECT_LE(x - last, 20.0f / 60.0f + 1e-3f);  // never faster than MaxSpeed
        EXPECT_LE(x, 100.0f);
        last = x;
    }
    EXPECT_NEAR(last, 100.0f, 0.01f);
}

TEST_F(FollowTest, NewTargetKeepsTheFirstOffsetAndNoneIsIgnored) {
    auto& follow = MakeFollow({{"_followX", true}, {"_followY", true}, {"_followZ", true}});
    auto& second = Create("Second");
    second.GetTransform().SetPosition({10, 0, 10});
    follow.SetTarget(nullptr);
    EXPECT_EQ(follow.Target(), &target->GetTransform());
    follow.SetTarget(&second.GetTransform());
    Step();
    // (10, 0, 10) plus the first offset (0, 5, -10). An offset measured afresh from the second
    // target would have left the camera where it was.
    EXPECT_EQ(CameraAt(), Vector3(10, 5, 0));
}

TEST_F(FollowTest, ToInitialPosIsUndoneByTheNextMoveAndUpdateModePicksTheHook) {
    auto& follow =
        MakeFollow({{"_followX", true}, {"_updateMode", static_cast<int>(Follow::UpdateMode::Frame)}});
    MoveTarget({7, 0, 0});
    // Takes effect at once, without a step. The target is still at x 7, so the following step
    // pulls the camera back.
    follow.ToInitialPos();
    EXPECT_EQ(CameraAt(), Vector3(0, 5, -10));
    Step();
    EXPECT_EQ(CameraAt().x, 7);

    // PhysicsStep mode moves only in fixed steps: a frame too short for one step leaves it.
    Apply(follow, {{"_updateMode", static_cast<int>(Follow::UpdateMode::PhysicsStep)}});
    target->GetTransform().SetPosition({9, 0, 0});
    Step(1, 0.001f);
    EXPECT_EQ(CameraAt().x, 7);
    Step(1, 0.03f);
    EXPECT_EQ(CameraAt().x, 9);
}

}  // namespace
