/*
 * Fills a temporary assets folder with the real maps plus one malformed one, then expects the
 * scene build to throw an error naming both file and field, leaving the scene empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/scenes/GameScene.h"
#include "engine/core/Scene.h"
#include "game/maps/MapData.h"
#include "tests/support/SceneTest.h"

namespace {

TEST(GameSceneBuild, ABadMapFileStopsTheBuildBeforeAnythingIsMade) {
    TestSupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "maps");
    for (const auto& file : Maps::MapFiles())
        std::filesystem::copy(file, assets.Path() / "maps" / file.filename());
    {
        // Valid JSON with a string where the second number belongs, so parsing alone can't reject
        // it. The enclosing block closes the stream, flushing the text before the build reads it.
        std::ofstream(assets.Path() / "maps" / "99_broken.json")
            << R"({"name": "Broken", "field": [30, "forty"]})";
    }
    ::setenv("TALLGRASS_ASSETS", assets.Path().c_str(), 1);
    // Declared outside the try so its objects can still be counted after the throw.
    Engine::Scene scene(nullptr, 0, "Game");
    try {
        App::BuildGameScene(scene);
        ADD_FAILURE() << "built a scene from a broken map";
    } catch (const Maps::MapFileError& e) {
        EXPECT_NE(std::string(e.what()).find("99_broken.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'field'"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(scene.Objects().empty());
    ::unsetenv("TALLGRASS_ASSETS");
}

}  // namespace
