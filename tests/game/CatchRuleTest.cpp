/*
 * Puts a hider and a seeker into the arena, lets time pass and asks whether the hider is caught,
 * by position, by countdown and across capture and release. The hider's detector settles before a
 * seeker exists, because a seeker that starts earlier could decide before the first grass check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "tests/game/ArenaTest.h"

using Engine::Vector3;

namespace {

class CatchRuleTest : public MatchTest::ArenaTest {};

// The seeker faces +z at (10, 0, 10) unless the row says otherwise.
TEST_F(CatchRuleTest, RulesApplyInOrder) {
    // Both angle rows stand 2.5 units away, past the inner radius of 2 and within the vision
    // radius of 3, so the angle alone decides.
    const float a224 = 22.4f * Engine::Math::Deg2Rad, a226 = 22.6f * Engine::Math::Deg2Rad;
    // In the height row the hider is 2.5 units away on the ground but about 3.2 in space (the root
    // of 2.5² + 2²), beyond the radius of 3. The two wall rows share a distance of 2.4 and differ
    // only in z: 10 crosses the wall, 5 passes it.
    struct Row {
        const char* what;
        Vector3 seeker, forward, hider;
        bool caught;
    } rows[] = {
        {"in grass, right beside the seeker", {4, 0, 5}, {0, 0, 1}, {4, 0, 4}, false},
        {"inside the inner radius, behind", {10, 0, 10}, {0, 0, 1}, {10, 0, 8.5f}, true},
        {"exactly at the inner radius, behind", {10, 0, 10}, {0, 0, 1}, {10, 0, 8}, false},
        {"exactly at the vision radius, ahead", {10, 0, 10}, {0, 0, 1}, {10, 0, 13}, true},
        {"just beyond the vision radius", {10, 0, 10}, {0, 0, 1}, {10, 0, 13.05f}, false},
        {"22.4 degrees off",
         {10, 0, 10},
         {0, 0, 1},
         {10 + 2.5f * std::sin(a224), 0, 10 + 2.5f * std::cos(a224)},
         true},
        {"22.6 degrees off",
         {10, 0, 10},
         {0, 0, 1},
         {10 + 2.5f * std::sin(a226), 0, 10 + 2.5f * std::cos(a226)},
         false},
        {"height counts toward the distance", {10, 0, 10}, {0, 0, 1}, {10, 2, 12.5f}, false},
        {"the wall blocks the line over the mesh", {13.5f, 0, 10}, {1, 0, 0}, {15.9f, 0, 10}, false},
        {"the same line beside the wall is clear", {13.5f, 0, 5}, {1, 0, 0}, {15.9f, 0, 5}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LoadArena();
        Hider& hider = MakeHider("Hider", row.hider);
        SettleDetectors();
        Seeker& seeker = MakeSeeker(row.seeker, row.forward);
        seeker.StartCountdown();
        Step(2);
        // A seeker still counting would catch nobody, and the rows that expect no catch would pass
        // for the wrong reason.
        ASSERT_EQ(seeker.State(), SeekerState::Seeking);
        EXPECT_EQ(hider.Caught(), row.caught);
    }
}

TEST_F(CatchRuleTest, NobodyIsCaughtWhileCountingOrWithoutASeeker) {
    LoadArena();
    Hider& hider = MakeHider("Hider", {10, 0, 11});
    SettleDetectors();
    EXPECT_FALSE(hider.Caught());
    Seeker& seeker = MakeSeeker({10, 0, 10}, {0, 0, 1});
    Engine::Fields::Apply(seeker, {{"_countdownSeconds", 3}});
    seeker.StartCountdown();
    // The hider is one unit ahead, so only the count protects it: 2.5 of 3 seconds here, 3.5 after
    // the next step.
    StepSeconds(2.5f);
    EXPECT_FALSE(hider.Caught());
    StepSeconds(1.0f);
    EXPECT_TRUE(hider.Caught());
}

TEST_F(CatchRuleTest, ACaughtHiderStaysCaughtInGrassUntilFreed) {
    LoadArena();
    Hider& hider = MakeHider("Hider", {10, 0, 11});
    SettleDetectors();
    EXPECT_FALSE(CageOf(hider).ActiveSelf());
    Seeker& seeker = MakeSeeker({10, 0, 10}, {0, 0, 1});
    seeker.StartCountdown();
    Step(2);
    ASSERT_TRUE(hider.Caught());
    EXPECT_TRUE(CageOf(hider).ActiveSelf());
    EXPECT_EQ(EffectOf(hider).PlayCount(), 1);
    ASSERT_TRUE(Scene().Find("Hider")->GetComponent<GrassDetector>() != nullptr);
    EXPECT_FALSE(hider.GrassDetector()->IsEnabled());
    // Into the grass: the detector is off, and the first rule keeps the hider caught anyway.
    hider.GetTransform().SetPosition({4, 0, 4});
    seeker.GetTransform().SetPosition({4, 0, 5});
    StepSeconds(1);
    EXPECT_TRUE(hider.Caught());
    // Freed, it is tested on the next frame with the answer its detector held at the capture.
    hider.SetCaught(false);
    EXPECT_TRUE(hider.GrassDetector()->IsEnabled());
    EXPECT_FALSE(CageOf(hider).ActiveSelf());
    EXPECT_EQ(EffectOf(hider).PlayCount(), 2);  // freeing plays the same effect
    Step();
    // It stands in grass, yet the detector still holds its answer from (10, 0, 11), outside the
    // grass.
    EXPECT_TRUE(hider.Caught());
}

}  // namespace
