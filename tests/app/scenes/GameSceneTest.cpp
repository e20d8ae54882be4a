/*
 * Builds the game scene from map data and checks both outcomes. A malformed map file must abort
 * the build with an error that names the file and the field, leaving the scene empty. A valid map,
 * edited in memory and passed straight to the builder, must set the countdown, clock and bot count
 * of the match that is then stepped to its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/scenes/GameScene.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "game/MapManager.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "game/maps/MapData.h"
#include "tests/app/scenes/GameSceneFixture.h"
#include "tests/support/SceneTest.h"

namespace {

using GameSceneMatchTest = TestSupport::GameSceneTest;

TEST(GameSceneBuild, ABadMapFileStopsTheBuildBeforeAnythingIsMade) {
    TestSupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "maps");
    // The real maps are copied too, so the broken file added next is the only cause for the build
    // to fail.
    for (const auto& file : Maps::MapFiles())
        std::filesystem::copy(file, assets.Path() / "maps" / file.filename());
    {
        std::ofstream(assets.Path() / "maps" / "99_broken.json")
            << R"({"name": "Broken", "field": [30, "forty"]})";
    }
    ::setenv("TALLGRASS_ASSETS", assets.Path().c_str(), 1);
    Engine::Scene scene(nullptr, 0, "Game");
    try {
        App::BuildGameScene(scene);
        ADD_FAILURE() << "built a scene from a broken map";
    } catch (const Maps::MapFileError& e) {
        EXPECT_NE(std::string(e.what()).find("99_broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'field'"), std::string::npos) << e.what();
    }
    // Valid maps sat beside the broken one, so an empty scene shows that no object is made before
    // the error is thrown.
    EXPECT_TRUE(scene.Objects().empty());
    ::unsetenv("TALLGRASS_ASSETS");
}

// A map's own match: its countdown, its clock and as many bots as it lists spawns for.
TEST_F(GameSceneMatchTest, PlaysTheMatchTheMapAuthors) {
    Maps::MapData map = Maps::LoadAllMaps().front();
    map.clockSeconds = 12;
    map.countdownSeconds = 1;
    map.hiderSpawns.resize(2);
    MapManager::SetReloadCount(0);
    Load([&](Engine::Scene& scene) { App::BuildGameScene(scene, {map}); }, "Game");
    Step();
    GameManager& manager = *Scene().FindComponent<GameManager>();
    EXPECT_EQ(manager.Hiders().size(), 3u);  // the two bots and the player's stand-in
    manager.PlayAsSeeker();
    StepSeconds(0.9f);
    EXPECT_EQ(manager.PlayerSeeker()->State(), SeekerState::Counting);
    // 0.9 + 0.3 = 1.2 s passes the 1 s countdown by 0.2 s, leaving about 11.8 of the 12 s clock.
    StepSeconds(0.3f);
    ASSERT_EQ(manager.PlayerSeeker()->State(), SeekerState::Seeking);
    EXPECT_GT(manager.Timer()->RemainingSeconds(), 11.5f);
    EXPECT_LE(manager.Timer()->RemainingSeconds(), 12.0f);
    StepSeconds(12.0f);
    EXPECT_TRUE(manager.IsGameOver());
}

}  // namespace
