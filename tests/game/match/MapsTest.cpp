/*
 * Covers what surrounds a match: map files and their errors, the map shown on each scene load,
 * timed closing of objects, the analytics log, and screenshot names. Fixture tests step a scene
 * frame by frame, while the others call the parsing, building or naming code directly. Some state
 * outlives a single test, namely the map reload count and the assets environment variable, so
 * tests measure from its current value or put it back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

#include "app/scenes/GameScene.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "game/CloseAfter.h"
#include "game/MapManager.h"
#include "game/ScreenshotHandler.h"
#include "game/maps/MapData.h"
#include "tests/support/SceneTest.h"

namespace {

using TestSupport::SceneTest;

TEST(MapFiles, EveryAuthoredMapLoadsAndIsPlayable) {
    const auto maps = Maps::LoadAllMaps();
    // Stops here if too few maps were found, since an empty list would let the loop pass
    // unchecked.
    ASSERT_GE(maps.size(), 3u);
    for (const auto& map : maps) {
        SCOPED_TRACE(map.file.string());
        EXPECT_FALSE(map.grass.empty());
        EXPECT_EQ(static_cast<int>(map.hiderSpawns.size()), Maps::kBotHiders);
        // Nobody starts hidden: a hider born in grass would make the first seconds meaningless.
        EXPECT_FALSE(map.GrassAt(map.seekerSpawn));
    }
}

// A good map, changed in one place per case; the error names the file and the field.
TEST(MapFiles, BadFieldsAreNamed) {
    const std::string good = R"({"name": "T", "field": [20, 20], "grass": [{"center": [5, 5], "radius": 2}],
        "obstacles": [{"kind": "crate", "center": [10, 10], "size": [2, 1, 2]}],
        "spawns": {"seeker": [1, 1], "player": [2, 2], "hiders": [[3, 3], [4, 4], [5, 5], [6, 6], [7, 7]]}})";
    // Shows the unchanged text is valid, so each refusal below comes from the one value replaced.
    ASSERT_NO_THROW(Maps::ParseMap(good, "maps/t.json"));
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* field;
    };
    const Case cases[] = {
        {"/field", {20}, "field"},
        {"/field", {5, 20}, "field"},
        {"/grass/0/center", {25, 5}, "grass[0].center"},
        {"/grass/0/radius", -1, "grass[0].radius"},
        {"/obstacles/0/kind", "tree", "obstacles[0].kind"},
        {"/obstacles/0/size/1", "high", "obstacles[0].size[1]"},
        {"/spawns/player", {10, 10}, "spawns.player"},
        {"/spawns/hiders/4", {21, 1}, "spawns.hiders[4]"},
        {"/colors", {{"grass", {2, 0, 0}}}, "colors.grass[0]"},
    };
    for (const auto& c : cases) {
        nlohmann::json doc = nlohmann::json::parse(good);
        // The pointer picks the place to overwrite and adds it if it isn't there, as with the
        // colours.
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            Maps::ParseMap(doc.dump(), "maps/t.json");
            ADD_FAILURE() << "accepted " << c.pointer;
        } catch (const Maps::MapFileError& e) {
            EXPECT_NE(std::string(e.what()).find("maps/t.json"), std::string::npos) << e.what();
            // Searching with the quotes included matches the complete path and not just a part of
            // a longer one.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos)
                << e.what();
        }
    }
    nlohmann::json missing = nlohmann::json::parse(good);
    missing["spawns"].erase("seeker");
    EXPECT_THROW(
        {
            try {
                Maps::ParseMap(missing.dump(), "maps/t.json");
            } catch (const Maps::MapFileError& e) {
                EXPECT_STREQ(e.what(), "map file maps/t.json: field 'spawns.seeker': missing");
                // Rethrown so that the outer EXPECT_THROW still sees the exception type.
                throw;
            }
        },
        Maps::MapFileError);
    EXPECT_THROW(Maps::ParseMap("{\"name\": ", "maps/t.json"), Maps::MapFileError);
    EXPECT_THROW(Maps::LoadMap("maps/none.json"), Maps::MapFileError);
}

class MapManagerTest : public SceneTest {};

TEST_F(MapManagerTest, EachLoadShowsTheNextMapAndWraps) {
    // The count is shared by the whole process, and earlier tests may have raised it, so
    // expectations are relative to it.
    const int start = MapManager::ReloadCount();
    std::vector<int> shown;
    for (int load = 0; load < 4; ++load) {
        Load([&](Engine::Scene& scene) {
            std::vector<Engine::Object*> maps;
            for (int i = 0; i < 3; ++i) maps.push_back(&scene.CreateObject("Map " + std::to_string(i)));
            Engine::Fields::Apply(scene.CreateObject("Maps").AddComponent<MapManager>(),
                                  {{"_maps", Engine::ObjectList{maps}}});
        });
        Step();
        // Every map still found is recorded, so a load that left two maps or none would give a
        // list of the wrong length.
        for (int i = 0; i < 3; ++i)
            if (Scene().Find("Map " + std::to_string(i))) shown.push_back(i);
    }
    // With start = 7, s is 1 and the four loads show maps 1, 2, 0 and 1. The last load wraps round
    // to the first map, which is why the analytics context must hold s again.
    const int s = start % 3;
    EXPECT_EQ(shown, (std::vector<int>{s, (s + 1) % 3, (s + 2) % 3, s}));
    EXPECT_EQ(MapManager::ReloadCount(), start + 4);
    EXPECT_EQ(Engine::Analytics::Context().at("map"), std::to_string(s));
}

TEST_F(MapManagerTest, CloseAfterDeactivatesOnTheFrameTheTimeIsReached) {
    auto& closer = Add<CloseAfter>("Toast");
    closer.CloseAfterSeconds(0);
    // A delay of zero doesn't close the object inside the call; it waits for the next frame.
    EXPECT_TRUE(closer.Object().ActiveSelf());
    Step();
    EXPECT_FALSE(closer.Object().ActiveSelf());

    auto& later = Add<CloseAfter>("Later");
    later.CloseAfterSeconds(0.5f);
    // Two frames of 0.2 s reach 0.4, short of 0.5. The next 0.1 s reaches the limit, and that same
    // frame must close the object.
    Step(2, 0.2f);
    EXPECT_TRUE(later.Object().ActiveSelf());
    Step(1, 0.1f);
    EXPECT_FALSE(later.Object().ActiveSelf());
}

TEST_F(MapManagerTest, AnalyticsLinesSurviveATornLastLine) {
    const auto file = DataDir() / "analytics.jsonl";
    { std::ofstream(file) << R"({"event":"game_started","lev)"; }
    // The file now ends in half a record without a newline. The sink must start on a fresh line,
    // or its first event would be joined to the fragment.
    Engine::FileAnalyticsSink sink(file);
    sink.GameStarted("1");
    sink.GameFinished(true, 1.0f, "2", {});
    // Read while the sink is still alive, so both events must already be in the file.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        // Skips the fragment only while it stands alone. Had the sink written straight after it,
        // the joined line would end in a brace, get past this check and fail to parse.
        if (line.rfind("{\"event\":\"game_started\",\"lev", 0) == 0 && line.back() != '}') continue;
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0]["level"], "1");
    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["completed"], true);
    EXPECT_EQ(lines[1]["score"], 1.0);
    EXPECT_EQ(lines[1]["level"], "2");
    // Both events carry the same match value, which ties the finish to its start.
    EXPECT_EQ(lines[1]["match"], lines[0]["match"]);
    EXPECT_TRUE(lines[1].contains("time"));
}

}  // namespace

namespace {

TEST(GameSceneBuild, ABadMapFileStopsTheBuildBeforeAnythingIsMade) {
    TestSupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "maps");
    // Taken before the assets variable is redirected, so these are the authored maps. With them
    // copied, the added file is the only broken one.
    for (const auto& file : Maps::MapFiles())
        std::filesystem::copy(file, assets.Path() / "maps" / file.filename());
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the build reads it.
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
    // The bad file is last by name, yet the scene is still empty: all maps have to be read before
    // the first object is created.
    EXPECT_TRUE(scene.Objects().empty());
    ::unsetenv("TALLGRASS_ASSETS");
}

TEST(Screenshots, NameCarriesTheScreenSizeAndTheLocalTimeWithoutLeadingZeros) {
    std::tm t{};
    t.tm_mday = 7;
    // std::tm counts months from 0 and years from 1900, so 2 and 121 come out as 3 and 2021. Days
    // count from 1 and need no change.
    t.tm_mon = 2;
    t.tm_year = 121;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(ScreenshotHandler::FileName("shot", 1080, 1920, t), "shot(1080x1920)7-3-2021_9-5-3.png");
}

}  // namespace

namespace {

TEST_F(MapManagerTest, ScreenshotsGoToTheDataFolderJoinedByThePathRule) {
    auto& handler = Add<ScreenshotHandler>("Screenshots");
    Engine::Fields::Apply(handler, {{"_screenshotName", std::string("shot")}});
    const std::filesystem::path path = handler.NextPath();
    EXPECT_EQ(path.parent_path(), DataDir() / "screenshots");
    // Only the start is compared, because the screen size and the time vary between runs.
    EXPECT_EQ(path.filename().string().rfind("shot(", 0), 0u);
    EXPECT_EQ(path.filename().string().find('\\'), std::string::npos);
}

}  // namespace
