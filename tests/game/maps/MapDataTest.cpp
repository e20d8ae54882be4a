/*
 * Exercises map reading at two levels: files on disk, through MapFiles, LoadMap and LoadAllMaps,
 * and JSON text handed straight to ParseMap. The refusal tests mostly start from a text that
 * parses, spoil one spot and expect a MapFileError naming the file and the field. The FIFO test
 * points the process-wide TALLGRASS_ASSETS variable at its own folder and unsets it before
 * checking the result.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/maps/MapData.h"
#include "tests/support/SceneTest.h"

namespace {

TEST(MapFiles, EveryAuthoredMapLoadsAndIsPlayable) {
    const auto maps = Maps::LoadAllMaps();
    ASSERT_GE(maps.size(), 3u);
    for (const auto& map : maps) {
        SCOPED_TRACE(map.file.string());
        EXPECT_FALSE(map.grass.empty());
        EXPECT_GE(map.hiderSpawns.size(), 1u);
        EXPECT_LE(static_cast<int>(map.hiderSpawns.size()), Maps::kMaxBotHiders);
        // Nobody starts hidden: a hider born in grass would make the first seconds meaningless.
        EXPECT_FALSE(map.GrassAt(map.seekerSpawn));
    }
}

// A map file that is a FIFO or a link to a device is neither read (it would block or never end)
// nor skipped without a word: it is left out with a warning naming it.
TEST(MapFiles, AFifoOrADeviceIsLeftOutWithAWarning) {
    TestSupport::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "maps");
    // Asked before TALLGRASS_ASSETS is redirected, so front() is a map from the usual assets; that
    // list must not be empty.
    std::filesystem::copy_file(Maps::MapFiles().front(), assets.Path() / "maps" / "a.json");
    ASSERT_EQ(::mkfifo((assets.Path() / "maps" / "b.json").c_str(), 0600), 0);
    // /dev/zero never ends, and the expected warning calls it a character device, so the link must
    // be judged by its target.
    std::filesystem::create_symlink("/dev/zero", assets.Path() / "maps" / "c.json");
    ::setenv("TALLGRASS_ASSETS", assets.Path().c_str(), 1);
    Engine::LogCapture log;
    // Kept in a local so that the variable is unset before an ASSERT below can leave the test
    // early.
    const std::vector<std::filesystem::path> files = Maps::MapFiles();
    ::unsetenv("TALLGRASS_ASSETS");
    EXPECT_EQ(files, std::vector<std::filesystem::path>{assets.Path() / "maps" / "a.json"});
    std::vector<std::string> warnings = log.Messages(Engine::LogLevel::Warning);
    std::sort(warnings.begin(), warnings.end());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("b.json: a FIFO, not a regular file"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("c.json: a character device, not a regular file"), std::string::npos)
        << warnings[1];
    // LoadMap gets the path directly, past the filter in MapFiles, so it has to refuse the FIFO
    // itself.
    try {
        Maps::LoadMap(assets.Path() / "maps" / "b.json");
        ADD_FAILURE() << "read a FIFO as a map";
    } catch (const Maps::MapFileError& e) {
        EXPECT_NE(std::string(e.what()).find("b.json: a FIFO"), std::string::npos) << e.what();
    }
}

// A good map, changed in one place per case; the error names the file and the field.
TEST(MapFiles, BadFieldsAreNamed) {
    // The 2 x 2 crate at (10, 10) covers 9..11 on both axes, which is what makes a player spawn at
    // (10, 10) bad below.
    const std::string good = R"({"name": "T", "field": [20, 20], "grass": [{"center": [5, 5], "radius": 2}],
        "obstacles": [{"kind": "crate", "center": [10, 10], "size": [2, 1, 2]}],
        "spawns": {"seeker": [1, 1], "player": [2, 2], "hiders": [[3, 3], [4, 4], [5, 5], [6, 6], [7, 7]]}})";
    ASSERT_NO_THROW(Maps::ParseMap(good, "maps/t.json"));
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* field;
    };
    // Positions are bad relative to the 20 x 20 field: a grass center at x = 25 and a hider at x =
    // 21 lie outside it.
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
        {"/spawns/hiders", nlohmann::json::array(), "spawns.hiders"},
        {"/spawns/hiders/8", {8, 8}, "spawns.hiders"},
        {"/clock", 4, "clock"},
        {"/clock", 601, "clock"},
        {"/clock", "long", "clock"},
        {"/countdown", 1.5, "countdown"},
        {"/countdown", -1, "countdown"},
        {"/countdown", 11, "countdown"},
    };
    for (const auto& c : cases) {
        nlohmann::json doc = nlohmann::json::parse(good);
        // A lookup by pointer makes what it doesn't find: /clock becomes a new key, and
        // /spawns/hiders/8 grows the five spawns to nine, with nulls at 5 to 7.
        doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            Maps::ParseMap(doc.dump(), "maps/t.json");
            ADD_FAILURE() << "accepted " << c.pointer;
        } catch (const Maps::MapFileError& e) {
            EXPECT_NE(std::string(e.what()).find("maps/t.json"), std::string::npos) << e.what();
            // The quotes make the match exact: 'spawns.hiders' is not found in a message about
            // 'spawns.hiders[4]'.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos)
                << e.what();
        }
    }
    nlohmann::json missing = nlohmann::json::parse(good);
    missing["spawns"].erase("seeker");
    // The inner catch checks the whole message and rethrows, so that EXPECT_THROW still sees the
    // type and fails if nothing was thrown.
    EXPECT_THROW(
        {
            try {
                Maps::ParseMap(missing.dump(), "maps/t.json");
            } catch (const Maps::MapFileError& e) {
                EXPECT_STREQ(e.what(), "map file maps/t.json: field 'spawns.seeker': missing");
                throw;
            }
        },
        Maps::MapFileError);
    EXPECT_THROW(Maps::ParseMap("{\"name\": ", "maps/t.json"), Maps::MapFileError);
    EXPECT_THROW(Maps::LoadMap("maps/none.json"), Maps::MapFileError);
}

// The match a map plays: the clock and the countdown default to the usual match, and the bots
// are as many as the spawns listed.
TEST(MapFiles, MatchValuesDefaultAndAreRead) {
    const std::string plain = R"({"name": "T", "field": [20, 20], "grass": [{"center": [5, 5], "radius": 2}],
        "spawns": {"seeker": [1, 1], "player": [2, 2], "hiders": [[3, 3], [4, 4], [5, 5], [6, 6], [7, 7]]}})";
    const Maps::MapData usual = Maps::ParseMap(plain, "maps/t.json");
    EXPECT_EQ(usual.clockSeconds, 30);
    EXPECT_EQ(usual.countdownSeconds, 3);
    EXPECT_EQ(usual.hiderSpawns.size(), 5u);

    nlohmann::json doc = nlohmann::json::parse(plain);
    doc["clock"] = 42.5;
    // Zero is a value of its own and must not be taken for a missing countdown, which would give
    // 3.
    doc["countdown"] = 0;
    doc["spawns"]["hiders"] = {{3, 3}, {4, 4}};
    const Maps::MapData own = Maps::ParseMap(doc.dump(), "maps/t.json");
    EXPECT_EQ(own.clockSeconds, 42.5f);
    EXPECT_EQ(own.countdownSeconds, 0);
    ASSERT_EQ(own.hiderSpawns.size(), 2u);
    EXPECT_EQ(own.hiderSpawns[1], Engine::Vector2(4, 4));
}

// Numbers the JSON grammar allows but the map can't hold, and nesting no map has: each is
// refused in its own type before narrowing, naming the field, instead of wrapping, turning
// infinite or escaping as the JSON library's own error.
TEST(MapFiles, HostileNumbersAndNestingAreRefusedByField) {
    const std::string good = R"({"name": "T", "field": [20, 20], "grass": [{"center": [5, 5], "radius": 2}],
        "spawns": {"seeker": [1, 1], "player": [2, 2], "hiders": [[3, 3], [4, 4], [5, 5], [6, 6], [7, 7]]}})";
    // The brackets balance, so this is valid JSON and can be refused for its depth alone.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case {
        const char* from;
        std::string to;
        const char* field;
        const char* problem;
    };
    // Two field sizes would look fine once cut to 32 bits: 4294967336 is 2^32 + 40 and would wrap
    // to 40, and -4294967276 is 20 - 2^32 and would wrap to 20, both within 10..200. 1e39 fits a
    // double but not a float, which ends near 3.4e38.
    const Case cases[] = {
        {"[20, 20]", "[4294967336, 20]", "field", "4294967336 x 20 is outside"},
        {"[20, 20]", "[20, 18446744073709551615]", "field", "outside 10..200"},
        {"[20, 20]", "[20, -4294967276]", "field", "outside 10..200"},
        {"\"radius\": 2", "\"radius\": 1e39", "grass[0].radius", "beyond float range"},
        {"\"radius\": 2", "\"radius\": 1e400", "grass[0].radius", "beyond double range"},
        {"[7, 7]", "[7, -1e309]", "spawns.hiders[4][1]", "beyond double range"},
        {"\"radius\": 2", "\"radius\": " + deep, "grass[0].radius", "nested deeper than"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        // Edited as text, since a parsed document could not hold 1e400 as a finite double. A piece
        // that is not found makes replace throw std::out_of_range.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        try {
            Maps::ParseMap(text, "maps/t.json");
            ADD_FAILURE() << "accepted " << c.to;
        } catch (const Maps::MapFileError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test.
            EXPECT_EQ(message.rfind(std::string("map file maps/t.json: field '") + c.field, 0), 0u)
                << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
