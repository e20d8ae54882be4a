/*
 * Checks what turns, points or switches with the view: labels that face the camera, the arrow at
 * the screen's edge, a character's walk flags and facing, and the frame rate display. The camera
 * tests share a fixed 400 x 800 screen and a camera without rotation, so a world point (x, y)
 * lands on pixel (20x, 20y) and the expected places can be worked out by hand. The character tests
 * have a fixture of their own that moves an object and then runs one frame. Each check needs a
 * step after the change, since the components react during frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/LookAt.h"
#include "game/OffscreenTargetIndicator.h"
#include "tests/support/SceneTest.h"

namespace {

using Engine::Vector3;
using Engine::Fields::Apply;

class LookTest : public TestSupport::SceneTest {
protected:
    // The old size is read in the initializer, before the body overwrites it; the destructor puts
    // it back because the screen's size is shared by the whole process.
    LookTest() : _previous(Engine::Screen::Size()) { Engine::Screen::SetSize(400, 800); }
    ~LookTest() override { Engine::Screen::SetSize(_previous.x, _previous.y); }

    // An orthographic main camera looking along +z at x 0..20, y 0..40: 20 pixels a unit, and
    // no rotation, so that a point on the screen's edge projects to exactly 0.
    Engine::Camera& MakeCamera() {
        auto& object = Create("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({10, 20, -10});
        auto& camera = object.AddComponent<Engine::Camera>();
        camera.SetOrthographic(true);
        // Half the visible height: 40 units over 800 pixels give 20 pixels a unit, and 400 pixels
        // of width show 20 units.
        camera.SetOrthographicSize(20);
        return camera;
    }

private:
    Engine::Vector2Int _previous;
};

TEST_F(LookTest, LabelTurnsToFaceTheMainCamera) {
    MakeCamera();
    auto& label = Add<LookAt>("Label");
    // Straight in front of the camera, which sits at z -10, so that facing it means exactly -z.
    label.GetTransform().SetPosition({10, 20, 0});
    Step(1);
    EXPECT_NEAR(glm::distance(label.GetTransform().Forward(), Vector3(0, 0, -1)), 0, 1e-4f);
}

TEST_F(LookTest, ArrowShowsAtTheEdgeTowardAnOffScreenTarget) {
    auto& camera = MakeCamera();
    auto& canvas = Create("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& arrow = Create("Arrow", &canvas.GetTransform());
    auto& pointer = arrow.AddComponent<Engine::RectTransform>();
    auto& target = Create("Target");
    // On an object of its own, apart from the arrow that it switches on and off.
    auto& indicator = Add<OffscreenTargetIndicator>("Indicator");
    Apply(indicator, {{"_mainCamera", static_cast<Engine::Object*>(&camera)},
                      {"_target", static_cast<Engine::Object*>(&target.GetTransform())},
                      {"_pointer", static_cast<Engine::Object*>(&pointer)}});

    struct Case {
        Vector3 world;
        bool shown;
        Vector3 pointerAt;
    };
    // Multiply by 20 for pixels: (30, 50) becomes (600, 1000) and is clamped to (400, 800), while
    // (19.9, 39.9) becomes (398, 798), just inside, and shows no arrow.
    const Case cases[] = {
        {{10, 20, 0}, false, {}},            // the centre
        {{0, 20, 0}, true, {0, 400, 0}},     // exactly on the left edge counts as off screen
        {{10, 0, 0}, true, {200, 0, 0}},     // the bottom edge
        {{30, 50, 0}, true, {400, 800, 0}},  // beyond the top right corner: clamped to it
        {{19.9f, 39.9f, 0}, false, {}},
    };
    for (const Case& c : cases) {
        target.GetTransform().SetPosition(c.world);
        Step(1);
        EXPECT_EQ(arrow.ActiveSelf(), c.shown) << c.world.x << "," << c.world.y;
        // A hidden arrow has no place or direction worth checking.
        if (!c.shown) continue;
        EXPECT_NEAR(glm::distance(pointer.GetTransform().Position(), c.pointerAt), 0, 1e-3f);
        // The arrow's up points from the screen's centre toward the target.
        const Vector3 away = glm::normalize(c.pointerAt - Vector3(200, 400, 0));
        // The direction is measured to the clamped point, not to the target beyond it: for the
        // corner that is (200, 400) normalized, about (0.45, 0.89).
        EXPECT_NEAR(glm::distance(pointer.GetTransform().Up(), away), 0, 1e-4f);
    }

    // A destroyed target hides the arrow.
    target.GetTransform().SetPosition({0, 20, 0});
    // The last row left the arrow hidden. This frame, with the target on the left edge, shows it
    // again, so that hiding it afterwards can be put down to the destruction.
    Step(1);
    Scene().Destroy(target);
    Step(2);
    EXPECT_FALSE(arrow.ActiveSelf());
}

}  // namespace

#include "engine/render/Animator.h"
#include "game/VelocityAnimator.h"

namespace {

// The component sits on the character, while the animator and the part that turns are on its
// child, so the tests can tell the two rotations apart.
class VelocityAnimatorTest : public TestSupport::SceneTest {
protected:
    void Make(float rotationSpeed = 8) {
        character = &Create("Character");
        body = &Create("Body", &character->GetTransform());
        animator = &body->AddComponent<Engine::Animator>();
        auto& va = character->AddComponent<VelocityAnimator>();
        Apply(va, {{"_meshContainer", static_cast<Engine::Object*>(&body->GetTransform())},
                   {"_animator", static_cast<Engine::Object*>(animator)},
                   {"_rotationSpeed", rotationSpeed}});
    }
    // Moves first and then runs a single frame, so delta is the whole distance the component sees
    // in that frame.
    void Move(Vector3 delta, float dt = 0.1f) {
        character->GetTransform().SetPosition(character->GetTransform().Position() + delta);
        Step(1, dt);
    }
    // Both flags are read, so neither Moving nor Idle holds when the two are equal, and a flag
    // left behind fails the test.
    bool Moving() const { return animator->GetBool("move") && !animator->GetBool("idle"); }
    bool Idle() const { return !animator->GetBool("move") && animator->GetBool("idle"); }
    Engine::SceneObject* character = nullptr;
    Engine::SceneObject* body = nullptr;
    Engine::Animator* animator = nullptr;
};

TEST_F(VelocityAnimatorTest, FlagsCompareOneFramesGroundDistanceWithTheThreshold) {
    Make();
    Move({0.1f, 0, 0});  // exactly the threshold: idle
    EXPECT_TRUE(Idle());
    Move({0.1001f, 0, 0});
    EXPECT_TRUE(Moving());
    Move({0, 0, 0});
    EXPECT_TRUE(Idle());
}

TEST_F(VelocityAnimatorTest, VerticalMotionNeverMovesNorTurns) {
    Make();
    const Engine::Quaternion before = body->GetTransform().Rotation();
    Move({0, 5, 0});
    EXPECT_TRUE(Idle());
    // Compared without a tolerance: five units straight up must not touch the rotation at all.
    EXPECT_EQ(body->GetTransform().Rotation(), before);
}

TEST_F(VelocityAnimatorTest, TurnsPartwayAndSnapsWhenTheShareReachesOne) {
    Make(8);
    Move({-1, 0, 0}, 0.05f);  // 8 x 0.05 = 0.4 of the way toward facing -x
    const float partway =
        Engine::Math::Angle(body->GetTransform().Rotation(), Engine::Math::LookRotation({-1, 0, 0}));
    // The body starts out facing +z, 90 degrees from -x. After 0.4 of the way 0.6 is left, about
    // 54 degrees.
    EXPECT_NEAR(partway, 90 * 0.6f, 1.0f);
    // The share would be 1.6, past the goal; the body must stop at -x and not swing beyond it.
    Move({-1, 0, 0}, 0.2f);  // 8 x 0.2 >= 1
    EXPECT_NEAR(glm::distance(body->GetTransform().Forward(), Vector3(-1, 0, 0)), 0, 1e-4f);
    Move({0, 0, 0}, 0.2f);  // standing still keeps the facing
    EXPECT_NEAR(glm::distance(body->GetTransform().Forward(), Vector3(-1, 0, 0)), 0, 1e-4f);
    // The component's own object is never turned.
    EXPECT_EQ(character->GetTransform().Rotation(), Engine::Quaternion(1, 0, 0, 0));
}

}  // namespace

#include "app/scenes/PresentationBuilder.h"
#include "engine/ui/Image.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "toolkit/debug_utilities/FpsDisplay.h"

namespace {

// Uses the arrow as the scene builder assembles it, with a bot beside the player, and follows it
// from before the match to after it.
TEST_F(LookTest, ArrowPointsAtThePlayersHiderOnlyWhileAMatchRuns) {
    auto& camera = MakeCamera();
    auto& player = Add<Hider>("Player Hider");
    player.GetTransform().SetPosition({-30, 20, 0});  // far off the left edge
    auto& bot = Add<Hider>("Bot");
    auto& indicator = App::SceneParts::AddOffscreenArrow(Scene(), camera, &player, {&bot});
    Engine::SceneObject* arrow = &Scene().Find("Arrow Canvas")->GetTransform().Find("Arrow")->Object();
    Step(2);
    EXPECT_EQ(indicator.Target(), nullptr);  // no seeker counting or seeking
    EXPECT_FALSE(arrow->ActiveSelf());

    auto& seeker = Add<Seeker>("Seeker");
    // Well away from the player's hider, so that the seeker's presence starts the match without a
    // catch.
    seeker.GetTransform().SetPosition({100, 0, 100});
    seeker.StartCountdown();
    Step(2);
    EXPECT_EQ(indicator.Target(), &player.GetTransform());
    ASSERT_TRUE(arrow->ActiveSelf());
    // The sprite follows the arrow's direction: one for left, another for up.
    Step(1);
    // The picture is on the arrow's first child, not on the arrow itself.
    Engine::Image* image = arrow->GetTransform().GetChild(0).Object().GetComponent<Engine::Image>();
    const auto texture = image->GetTexture();
    Step(1);
    // With the target at rest the sprite stays the same, so the change below comes from the new
    // direction.
    EXPECT_EQ(image->GetTexture(), texture);
    // Pixel (200, 1800): centred across the screen and far above it, so the arrow points straight
    // up.
    player.GetTransform().SetPosition({10, 90, 0});  // above the top edge
    Step(3);
    EXPECT_NE(image->GetTexture(), texture);

    // The player's hider is still off screen here, so only the end of the match can hide the
    // arrow.
    seeker.Stop();
    Step(2);
    EXPECT_EQ(indicator.Target(), nullptr);
    EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(LookTest, F3ShowsAndHidesTheFrameRate) {
    auto& fps = App::SceneParts::AddFrameRateDisplay(Scene(), false);
    EXPECT_FALSE(fps.IsEnabled());
    // The display is disabled when this tap comes, so the key has to be noticed even then.
    Input().Tap(Engine::KeyCode::F3);
    Step(2);
    EXPECT_TRUE(fps.IsEnabled());
    Input().Tap(Engine::KeyCode::F3);
    Step(2);
    EXPECT_FALSE(fps.IsEnabled());
}

}  // namespace
