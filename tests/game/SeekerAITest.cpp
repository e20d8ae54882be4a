/*
 * Runs a SeekerAI against two bots and a player and checks whom it chases, how fast and where its
 * agent is sent. Build wires the arena, StartSeeking takes the seeker through its countdown, and
 * the tests then advance time frame by frame. Frames of 0.125 s are exact in binary, so the limits
 * of the match and of the chase cycle fall on known frames.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "game/MatchTimer.h"
#include "game/SeekerAI.h"
#include "tests/game/ArenaTest.h"

using Engine::Object;
using Engine::Vector3;

namespace {

class SeekerAITest : public MatchTest::ArenaTest {
protected:
    // Bots at the far side, the player at `player`; the AI seeker at (10, 0, 10).
    void Build(Vector3 player = {18, 0, 19}, float matchSeconds = 30, float maxSecondsChase = 3) {
        LoadArena(false);
        bots = {&MakeHider("Bot A", {3, 0, 17}), &MakeHider("Bot B", {17, 0, 3})};
        this->player = &MakeHider("Player", player);
        timer = &Add<MatchTimer>("Timer");
        Engine::Fields::Apply(*timer, {{"_matchSeconds", matchSeconds}});
        auto& o = Create("AI Seeker");
        // Kept inactive while components and fields are added, so the AI starts with its
        // references and position in place.
        o.SetActive(false);
        o.GetTransform().SetPosition({10, 0, 10});
        agent = &o.AddComponent<Engine::NavAgent>();
        seeker = &o.AddComponent<Seeker>();
        Engine::Fields::Apply(*seeker, {{"_countdownSeconds", 0}});
        ai = &o.AddComponent<SeekerAI>();
        Engine::Fields::Apply(*ai, {{"_player", static_cast<Object*>(this->player)},
                                    {"_bots", Engine::ObjectList{{bots[0], bots[1]}}},
                                    {"_timer", static_cast<Object*>(timer)},
                                    {"_maxSecondsChase", maxSecondsChase}});
        o.SetActive(true);
        SettleDetectors();
    }
    void StartSeeking() {
        seeker->StartCountdown();
        // The countdown is zero, so this one frame both begins the seeking and lets the AI make
        // its first choice.
        Step(1, 0.125f);
        ASSERT_EQ(seeker->State(), SeekerState::Seeking);
    }
    // Passes when the agent's destination is within 0.6 of the hider, so an exact match is not
    // needed.
    bool HeadsFor(const Hider* h) const {
        return Engine::Math::Distance(agent->Destination(), h->GetTransform().Position()) < 0.6f;
    }

    std::vector<Hider*> bots;
    Hider* player = nullptr;
    MatchTimer* timer = nullptr;
    Engine::NavAgent* agent = nullptr;
    Seeker* seeker = nullptr;
    SeekerAI* ai = nullptr;
};

TEST_F(SeekerAITest, IdleMeansSpeedZeroAndWithoutStartChasingTheFirstSeekingFramePicksABot) {
    Build();
    Step();
    EXPECT_FLOAT_EQ(agent->Speed(), 0);
    StartSeeking();
    ASSERT_NE(ai->ChaseTarget(), nullptr);
    EXPECT_NE(ai->ChaseTarget(), player);
    EXPECT_FALSE(ai->DoFinalChase());
    EXPECT_FLOAT_EQ(agent->Speed(), 5);
    EXPECT_TRUE(HeadsFor(ai->ChaseTarget()));
}

TEST_F(SeekerAITest, WithoutAFreeActiveBotThePlayerIsChasedThenNobody) {
    Build();
    // The two bots drop out in different ways, one inactive and one caught, and neither may be
    // chosen.
    bots[0]->Object().SetActive(false);
    bots[1]->SetCaught(true);
    StartSeeking();
    EXPECT_EQ(ai->ChaseTarget(), player);
    EXPECT_FLOAT_EQ(agent->Speed(), 4);
    const Vector3 kept = agent->Destination();
    player->SetCaught(true);
    Step(1, 0.125f);
    EXPECT_EQ(ai->ChaseTarget(), nullptr);
    EXPECT_FLOAT_EQ(agent->Speed(), 5);
    // With nobody left the speed goes back to 5, but the agent keeps the last destination it was
    // given.
    EXPECT_TRUE(Engine::Math::Approximately(agent->Destination(), kept));
}

TEST_F(SeekerAITest, APlayerNearAndInTheOpenIsDroppedForOneFrameWhenTheCycleWraps) {
    Build({10, 0, 18}, 30, 0.5f);
    StartSeeking();  // cycle at 0.125
    EXPECT_EQ(ai->ChaseTarget(), player);
    Step(3, 0.125f);  // 0.5: the wrap comes on the next frame
    EXPECT_EQ(ai->ChaseTarget(), player);
    Step(1, 0.125f);
    // The limit must be passed, not just reached: at 0.5 the player is still chased, at 0.625 it
    // is dropped.
    EXPECT_NE(ai->ChaseTarget(), player);
    EXPECT_FLOAT_EQ(agent->Speed(), 5);
    Step(1, 0.125f);
    EXPECT_EQ(ai->ChaseTarget(), player);
    EXPECT_FLOAT_EQ(agent->Speed(), 4);
}

TEST_F(SeekerAITest, APlayerInGrassNearbyIsNotTakenButTheFinalChaseTakesItAnywhere) {
    Build({4, 0, 4}, 10.5f);
    // The player stands in grass about 8.5 away: step 2 leaves it alone.
    StartSeeking();
    EXPECT_NE(ai->ChaseTarget(), player);
    while (!ai->DoFinalChase()) ai->StartChasing();
    // The loop above repeats StartChasing until it sets DoFinalChase, as one call need not do so;
    // it would never end if no call did.
    Step(4, 0.125f);  // 10.5 - 0.5 = 10 left: the last ten seconds have begun
    EXPECT_LE(timer->RemainingSeconds(), 10.0f);
    EXPECT_EQ(ai->ChaseTarget(), player);
    EXPECT_FLOAT_EQ(agent->Speed(), 4);
    // The player still stands in grass, so these frames show that the final chase holds on to it.
    Step(4, 0.125f);
    EXPECT_EQ(ai->ChaseTarget(), player);
}

}  // namespace
