// --role without --autoplay must start the match as a press of that role's button would.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/Hider.h"
#include "game/MapManager.h"
#include "game/Settings.h"
#include "tests/app/scenes/GameSceneFixture.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"

namespace {

using TestSupport::GameSceneTest;

class RoleStartTest : public GameSceneTest {};

// The match loop of a run is made once per runtime, so each role gets its own.
class RoleFlagTest : public GameSceneTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RoleFlagTest, SwapsTheWindowsLikeTheButton) {
    const std::string role = GetParam();
    App::Options options;
    options.role = role;
    LoadGame(options);
    ASSERT_TRUE(Showing("Role Menu"));
    StepSeconds(1.0f);
    EXPECT_FALSE(Showing("Role Menu"));
    EXPECT_EQ(Manager().PlayingAsSeeker(), role == "seeker");
    EXPECT_TRUE(Showing(role == "seeker" ? "Seeker Window" : "Hider Window"));
    EXPECT_FALSE(Showing(role == "seeker" ? "Hider Window" : "Seeker Window"));
}

INSTANTIATE_TEST_SUITE_P(BothRoles, RoleFlagTest, ::testing::Values("seeker", "hider"));

TEST_F(RoleStartTest, HiderRoleFlagLeavesTheDragInputOn) {
    App::Options options;
    options.role = "hider";
    LoadGame(options);
    StepSeconds(1.0f);
    Hider* hider = Manager().PlayerHider();
    ASSERT_NE(hider, nullptr);
    auto* input = hider->GetComponent<Orlemby::Controls::SimpleCharacterControllerInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->IsActiveAndEnabled());

    // A drag across the lower middle of the screen, clear of the HUD, moves the player's hider.
    const Engine::Vector3 before = hider->GetTransform().Position();
    Input().PointerDown({270, 300}).NextFrame();
    for (int i = 1; i <= 30; ++i)
        Input().PointerMove({270, 300.0f + 8.0f * static_cast<float>(i)}).NextFrame();
    Step(90);
    Input().PointerUp();
    Step();
    EXPECT_GT(Engine::Math::Distance(hider->GetTransform().Position(), before), 0.5f);
}

// The map rotation kept across launches moves on only once a match is played on the map shown:
// quitting from the role screen leaves it, so the next launch shows the same map again.
TEST_F(RoleStartTest, TheStoredMapRotationMovesOnOnlyWhenAMatchStarts) {
    Settings::SetMapRotation(4);
    MapManager::SetReloadCount(Settings::MapRotation());  // as a launch does
    LoadGame();
    StepSeconds(1.0f);
    ASSERT_TRUE(Showing("Role Menu"));
    EXPECT_EQ(Settings::MapRotation(), 4) << "nothing played yet";
    Manager().PlayAsHider();
    Step();
    EXPECT_EQ(Settings::MapRotation(), 5);
    EXPECT_EQ(MapManager::ReloadCount(), 5);
}

}  // namespace
