/*
 * Drives one player-controlled hider, built by hand with body, capsule and touch input, against
 * two bots that carry trigger spheres. It first checks that the input component follows the caught
 * state, then moves the player onto each bot to see whom a touch frees.
 */
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/HiderPlayer.h"
#include "tests/game/ArenaTest.h"
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/controls/TouchManager.h"

using Engine::Object;

namespace {

class HiderPlayerTest : public MatchTest::ArenaTest {};

TEST_F(HiderPlayerTest, InputIsOffWhileCaughtAndTouchingFreesOnlyCaughtHiders) {
    LoadArena(false);
    auto& touch = Add<Orlemby::Controls::TouchManager>("Input");
    Hider& bot = MakeHider("Bot", {10, 0, 10});
    Hider& other = MakeHider("Other", {12, 0, 10});
    for (Hider* h : {&bot, &other}) {
        h->Object().AddComponent<Engine::RigidBody>().SetIsKinematic(true);
        auto& trigger = h->Object().AddComponent<Engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        // Sphere and capsule reach 0.6 + 0.4 = 1 together, and the bots stand 2 apart, so the
        // player standing on one does not touch the other.
        trigger.SetRadius(0.6f);
        trigger.SetCenter({0, 0.8f, 0});
    }

    auto& o = Create("Player");
    // Inactive until all components and their references are in place, so none of them starts half
    // wired.
    o.SetActive(false);
    o.GetTransform().SetPosition({5, 0.05f, 10});
    auto& marker = Create("Target", &o.GetTransform());
    o.AddComponent<Engine::RigidBody>().SetFreezeRotation(true);
    auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    o.AddComponent<Orlemby::Controls::SimpleCharacterController>();
    auto& input = o.AddComponent<Orlemby::Controls::SimpleCharacterControllerInput>();
    Engine::Fields::Apply(
        input, {{"_touchManager", static_cast<Object*>(&touch)},
                {"_inputPlaneOrigin", static_cast<Object*>(&Scene().Find("Arena")->GetTransform())},
                {"_target", static_cast<Object*>(&marker.GetTransform())}});
    auto& player = o.AddComponent<Hider>();
    o.AddComponent<HiderPlayer>();
    o.SetActive(true);
    Step(5);

    player.SetCaught(true);
    input.SetEnabled(true);
    Step();
    EXPECT_FALSE(input.IsEnabled());  // whatever switched it on, a caught hider has no input
    player.SetCaught(false);
    Step();
    EXPECT_TRUE(input.IsEnabled());

    bot.SetCaught(true);
    player.SetCaught(true);  // a caught player still frees whom it touches
    o.GetTransform().SetPosition({10, 0.05f, 10});
    // Moving the transform alone frees nobody; the physics needs frames to report the overlap.
    Step(3);
    EXPECT_FALSE(bot.Caught());
    // One catch and one release make two plays; the bot that was never caught stays at zero.
    EXPECT_EQ(EffectOf(bot).PlayCount(), 2);
    o.GetTransform().SetPosition({12, 0.05f, 10});
    Step(3);
    EXPECT_FALSE(other.Caught());  // a free hider it touches stays as it is
    EXPECT_EQ(EffectOf(other).PlayCount(), 0);
}

}  // namespace
