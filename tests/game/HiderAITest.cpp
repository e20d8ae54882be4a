/*
 * Checks where computer-driven hiders run and how fast, by reading the destination and speed of
 * their navigation agents after single frames. The usual course is to load the arena, make the
 * bots, step once so that they stand on the mesh, give each agent a known goal, place a counting
 * seeker and step again. The goals follow from a ring around the seeker: a bot inside the minimum
 * distance flees, one beyond the maximum comes back, and one between them keeps its course. Each
 * LoadArena call starts afresh, so bots made before it must not be used after it.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "game/GameManager.h"
#include "game/HiderAI.h"
#include "tests/game/ArenaTest.h"

using Engine::Vector3;

namespace {

class HiderAITest : public MatchTest::ArenaTest {
protected:
    struct Bot {
        Hider* hider;
        HiderAI* ai;
        Engine::NavAgent* agent;
    };
    // The object stays inactive until the grass manager and the ring distances are set, because
    // the ring is adjusted on creation and needs the final values.
    Bot MakeBot(Vector3 p, float min = 5, float max = 10) {
        auto& o = Create("Bot");
        o.SetActive(false);
        o.GetTransform().SetPosition(p);
        Engine::Fields::Apply(o.AddComponent<GrassDetector>(),
                              {{"_grassManager", static_cast<Engine::Object*>(grass)}});
        auto& hider = o.AddComponent<Hider>();
        auto& agent = o.AddComponent<Engine::NavAgent>();
        auto& ai = o.AddComponent<HiderAI>();
        Engine::Fields::Apply(ai, {{"_minDistanceFromSeeker", min}, {"_maxDistanceFromSeeker", max}});
        o.SetActive(true);
        return {&hider, &ai, &agent};
    }
    // A seeker standing still in Counting: the bots move already, nobody is caught.
    Seeker& Counting(Vector3 p) {
        Seeker& seeker = MakeSeeker(p, {0, 0, 1});
        // Far longer than a test runs, so the seeker never leaves Counting.
        Engine::Fields::Apply(seeker, {{"_countdownSeconds", 100}});
        seeker.StartCountdown();
        return seeker;
    }
    // Drops the height, since goals lie on the mesh while the expected points are written on the
    // ground plane.
    static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
};

TEST_F(HiderAITest, RingIsRaisedAtCreatedAndItsEdgesKeepTheCourse) {
    LoadArena(false);
    // An empty ring of 5 to 5 is widened by raising the maximum to 5.1.
    Bot bot = MakeBot({10, 0, 10}, 5, 5);
    EXPECT_FLOAT_EQ(bot.ai->MinDistanceFromSeeker(), 5);
    EXPECT_FLOAT_EQ(bot.ai->MaxDistanceFromSeeker(), 5.1f);

    LoadArena(false);
    Bot onMin = MakeBot({10, 0, 5});
    Bot onMax = MakeBot({10, 0, 20 - 0.5f});
    Step();
    // The goals lie 2 to the side of the bots, so an untouched goal can be told from any goal
    // toward or away from the seeker.
    ASSERT_TRUE(onMin.agent->SetDestination({12, 0, 5}));
    ASSERT_TRUE(onMax.agent->SetDestination({12, 0, 19.5f}));
    // At the bots' height on the mesh, so the distances are exactly 5 and 9.5.
    const float y = onMin.hider->GetTransform().Position().y;
    ASSERT_FLOAT_EQ(onMax.hider->GetTransform().Position().y, y);
    Counting({10, y, 10});
    // Pulls the outer edge in from 10 to the bot's exact distance, 9.5, to show that the edge
    // itself still counts as inside.
    Engine::Fields::Apply(*onMax.ai, {{"_maxDistanceFromSeeker", 9.5f}});
    Step();
    EXPECT_LT(Engine::Math::Distance(Flat(onMin.agent->Destination()), {12, 0, 5}), 1e-3f);
    EXPECT_LT(Engine::Math::Distance(Flat(onMax.agent->Destination()), {12, 0, 19.5f}), 1e-3f);
}

TEST_F(HiderAITest, FarBotComesBackToTheOuterEdgeAndNearBotFleesIntoTheOpen) {
    LoadArena(false);
    Bot far = MakeBot({18, 0, 18});
    Bot near = MakeBot({10, 0, 12});
    Step();
    Counting({6, 0, 10});
    // A goal at its own feet leaves the bot no older, farther goal that it could keep instead of
    // fleeing.
    near.agent->SetDestination(near.hider->GetTransform().Position());
    Step();
    // The offset (12, 8) is about 14.4 long, beyond the maximum of 10; scaled to 10 it gives a
    // goal near (14.32, 15.55).
    const Vector3 back = Vector3{6, 0, 10} + Engine::Math::Normalize(Vector3{12, 0, 8}) * 10.0f;
    EXPECT_LT(Engine::Math::Distance(Flat(far.agent->Destination()), Flat(back)), 0.05f);
    // Straight away from the seeker, to the ring's inner edge: 5 from the seeker.
    const Vector3 from = near.hider->GetTransform().Position();
    // The offset (4, 2) is about 4.47 long, so some 0.53 more is needed and the goal lies near
    // (10.47, 12.24).
    const Vector3 wanted = from + Engine::Math::Normalize(Flat(from - Vector3{6, 0, 10})) *
                                      (5 - Engine::Math::Distance(from, {6, 0, 10}));
    EXPECT_LT(Engine::Math::Distance(Flat(near.agent->Destination()), Flat(wanted)), 0.05f);
}

TEST_F(HiderAITest, AFartherOldGoalIsKeptAndASeekerStraightAboveGivesNoFlight) {
    LoadArena(false);
    Bot keeps = MakeBot({10, 0, 12});
    Bot under = MakeBot({3, 0, 15});
    Step();
    // This goal is 9 from the seeker, while a flight to the ring's inner edge would end only 5
    // away at z = 15.
    keeps.agent->SetDestination({10, 0, 19});
    under.agent->SetDestination(under.hider->GetTransform().Position());
    Counting({10, 0, 10});
    Step();
    EXPECT_LT(Engine::Math::Distance(Flat(keeps.agent->Destination()), Vector3{10, 0, 19}), 0.05f);

    LoadArena(false);
    under = MakeBot({3, 0, 15});
    Step();
    const Vector3 at = under.hider->GetTransform().Position();
    under.agent->SetDestination(at);
    // The distance of 3 is inside the ring, but the offset has no horizontal part to flee along,
    // so the goal must stay where it was.
    Counting(at + Vector3{0, 3, 0});
    Step();
    EXPECT_LT(Engine::Math::Distance(Flat(under.agent->Destination()), Flat(at)), 0.05f);
}

TEST_F(HiderAITest, AtACornerTheBotRunsAlongTheNormalPointingMostNearlyAway) {
    LoadArena(false);
    Bot bot = MakeBot({0.8f, 0, 0.8f});
    Step();
    const Vector3 at = bot.hider->GetTransform().Position();
    bot.agent->SetDestination(at);
    // Flight toward the corner, a little more along -z than -x: the x = 0 edge's normal (+x)
    // points more nearly along the flight than the z = 0 edge's (+z).
    Counting({2.2f, 0, 2.6f});
    Step();
    // The flight direction is about (-0.61, -0.79), so its product with +x is -0.61 and with +z
    // -0.79; the larger one wins. The goal lies a full 5 along that normal, not just the 2.7 still
    // missing to the ring's edge.
    const Vector3 expected = at + Vector3{1, 0, 0} * 5.0f;
    EXPECT_LT(Engine::Math::Distance(Flat(bot.agent->Destination()), Flat(expected)), 0.1f)
        << bot.agent->Destination().x << ", " << bot.agent->Destination().z;
}

TEST_F(HiderAITest, SpeedsFollowTheRoleAndTheGrassAndACaughtBotStands) {
    LoadArena(false);
    Bot inGrass = MakeBot({4, 0, 4});
    Bot outside = MakeBot({12, 0, 4});
    // The grass detectors need up-to-date readings before the speeds are compared.
    SettleDetectors();
    Counting({10, 0, 18});
    // A director with no cast: it only sets the role flag the bots read.
    auto& director = Add<GameManager>("Game");
    director.PlayAsSeeker();
    Step();
    // With a seeking player grass makes a bot faster, 6 against 3; with a hiding player both run
    // at 5.
    EXPECT_FLOAT_EQ(inGrass.agent->Speed(), 6);
    EXPECT_FLOAT_EQ(outside.agent->Speed(), 3);
    director.PlayAsHider();
    Step();
    EXPECT_FLOAT_EQ(inGrass.agent->Speed(), 5);
    EXPECT_FLOAT_EQ(outside.agent->Speed(), 5);

    outside.hider->SetCaught(true);
    Step();
    EXPECT_FALSE(outside.agent->IsEnabled());
    outside.hider->SetCaught(false);
    Step();
    EXPECT_TRUE(outside.agent->IsEnabled());
}

}  // namespace
