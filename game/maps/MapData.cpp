/*
 * Turns map files into checked MapData and answers geometric questions about the result.
 * LoadAllMaps lists the files through MapFiles and passes each to LoadMap, which reads the text
 * and leaves the checking to ParseMap. ParseMap goes through the document with a Reader, whose
 * helpers either return a usable value or throw a MapFileError, so a MapData that comes back has
 * passed each check. The field's size is read before anything placed on it, and the obstacles
 * before the spawns that must keep clear of them.
 */
#include "game/maps/MapData.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/RegularFile.h"

namespace Maps {

using nlohmann::json;

// A positive radius decides for the circle and size is then ignored. Edges count as inside in both
// shapes: a 4 x 2 rectangle at (10, 10) holds x from 8 to 12 and y from 9 to 11.
bool Patch::Contains(Engine::Vector2 p) const {
    if (radius > 0) return Engine::Math::SqrMagnitude(p - center) <= radius * radius;
    const Engine::Vector2 d = glm::abs(p - center);
    return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f;
}

bool Obstacle::Covers(Engine::Vector2 p, float margin) const {
    // The angle is negated to undo the obstacle's rotation, so p can be compared with an unrotated
    // box. For a 4 x 1 wall turned by 90 degrees, a point 1.8 along z from the centre becomes
    // local (-1.8, 0) and is covered, while one 1.8 along x becomes (0, 1.8) and is not.
    const float r = -rotation * Engine::Math::Deg2Rad;
    const Engine::Vector2 d = p - center;
    // Into the obstacle's own frame (rotation about +y turns x toward -z).
    const Engine::Vector2 local{d.x * std::cos(r) + d.y * std::sin(r),
                                -d.x * std::sin(r) + d.y * std::cos(r)};
    // The footprint uses size.x and size.z, as size.y is the height. The margin is added to each
    // axis separately, so the grown footprint keeps square corners.
    return std::abs(local.x) <= size.x * 0.5f + margin && std::abs(local.y) <= size.z * 0.5f + margin;
}

// A clearing beats every grass patch it overlaps, whatever their order in the lists, and clearings
// are searched only when some patch holds the point.
bool MapData::GrassAt(Engine::Vector2 p) const {
    bool grassy = std::any_of(grass.begin(), grass.end(), [&](const Patch& g) { return g.Contains(p); });
    if (grassy &&
        std::any_of(clearings.begin(), clearings.end(), [&](const Patch& c) { return c.Contains(p); }))
        grassy = false;
    return grassy;
}

namespace {

constexpr int32_t kMinFieldSide = 10;
constexpr int32_t kMaxFieldSide = 200;
// Authored maps are a few kilobytes; anything this large is not a map.
constexpr std::uintmax_t kMaxMapFileBytes = 4u << 20;
// A clock and a countdown a match can be played with.
constexpr float kMinClockSeconds = 5, kMaxClockSeconds = 600;
// 64 bits wide to match what Whole returns, so the comparison needs no narrowing.
constexpr int64_t kMaxCountdownSeconds = 10;

// Reads one map document, naming the file and the field in every complaint.
class Reader {
public:
    // Keeps a reference to the document, which therefore has to outlive the Reader.
    Reader(const json& root, std::filesystem::path file) : _root(root), _file(std::move(file)) {}

    // Being noreturn, it lets callers go on after a failed check without an else branch: the value
    // below the check is known to be good.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw MapFileError(
            fmt::format("map file {}: field '{}': {}", _file.generic_string(), field, problem));
    }

    // A parent that is not an object is reported as a missing field as well. The key is what gets
    // looked up, while path is the full name for the message, such as "obstacles[2].center". The
    // result refers into the document and is no copy.
    const json& Require(const json& parent, const std::string& key, const std::string& path) const {
        if (!parent.is_object() || !parent.contains(key)) Fail(path, "missing");
        return parent.at(key);
    }

    float Number(const json& v, const std::string& path) const {
        if (!v.is_number()) Fail(path, fmt::format("expected a number, got {}", Engine::JsonExcerpt(v)));
        // Read as a double first, so that 1e39, which a float can't hold, is refused by the range
        // check instead of turning into infinity in the cast.
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(path, "expected a finite number");
        if (std::abs(d) > std::numeric_limits<float>::max()) Fail(path, "a number beyond float range");
        return static_cast<float>(d);
    }

    // A whole number in 64 bits, so that one beyond 32 bits is seen as it is instead of wrapping.
    static int64_t Whole(const json& v) {
        // Expects an integer, so callers test the type first. An unsigned value past the signed
        // range is held at INT64_MAX: 9223372036854775808 then fails the caller's upper limit,
        // where a plain conversion would make it negative and blame the wrong end.
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT64_MAX}) return INT64_MAX;
        return v.get<int64_t>();
    }

    Engine::Vector2 Vec2(const json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 2)
            Fail(path, fmt::format("expected [x, z], got {}", Engine::JsonExcerpt(v)));
        return {Number(v[0], path + "[0]"), Number(v[1], path + "[1]")};
    }

    Engine::Color Colour(const json& v, const std::string& path) const {
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            Fail(path,
                 fmt::format("expected [r, g, b] or [r, g, b, a] in 0..1, got {}", Engine::JsonExcerpt(v)));
        // Alpha starts at 1, so a three-number colour is opaque.
        Engine::Color c{0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            const float x = Number(v[i], fmt::format("{}[{}]", path, i));
            if (x < 0 || x > 1) Fail(fmt::format("{}[{}]", path, i), "expected a value in 0..1");
            c[static_cast<int>(i)] = x;
        }
        return c;
    }

    // A point that must lie on the field.
    Engine::Vector2 Point(const json& v, const std::string& path, Engine::Vector2Int field) const {
        const Engine::Vector2 p = Vec2(v, path);
        // The borders belong to the field: on a 20 x 30 field the point (20, 30) is accepted.
        // Number has already refused NaN, which would slip through these comparisons.
        if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(field.x) || p.y > static_cast<float>(field.y))
            Fail(path, fmt::format("({}, {}) lies outside the {} x {} field", p.x, p.y, field.x, field.y));
        return p;
    }

    Patch ReadPatch(const json& v, const std::string& path, Engine::Vector2Int field) const {
        Patch patch;
        // Require also refuses a v that is not an object, which the lookups below depend on. Just
        // the centre is held to the field; a patch may reach over its edge.
        patch.center = Point(Require(v, "center", path + ".center"), path + ".center", field);
        const bool hasSize = v.contains("size"), hasRadius = v.contains("radius");
        // Equal flags mean that both were given or neither, and one test catches the two cases.
        if (hasSize == hasRadius) Fail(path, "expected either 'size' or 'radius'");
        if (hasSize) {
            patch.size = Vec2(v.at("size"), path + ".size");
            if (patch.size.x <= 0 || patch.size.y <= 0) Fail(path + ".size", "expected positive sizes");
        } else {
            patch.radius = Number(v.at("radius"), path + ".radius");
            // A radius of 0 would make Contains treat the patch as a rectangle of no size.
            if (patch.radius <= 0) Fail(path + ".radius", "expected a positive radius");
        }
        return patch;
    }

    // Required means that the key must be present; an empty list passes even then. A key left out
    // of an optional list gives an empty result.
    std::vector<Patch> Patches(const std::string& key, Engine::Vector2Int field, bool required) const {
        std::vector<Patch> out;
        if (!_root.contains(key)) {
            if (required) Fail(key, "missing");
            return out;
        }
        const json& list = _root.at(key);
        if (!list.is_array()) Fail(key, "expected a list");
        for (size_t i = 0; i < list.size(); ++i)
            out.push_back(ReadPatch(list[i], fmt::format("{}[{}]", key, i), field));
        return out;
    }

private:
    const json& _root;
    std::filesystem::path _file;
};

}  // namespace

MapData ParseMap(std::string_view text, const std::filesystem::path& file) {
    json root;
    try {
        // Reading errors are rethrown as MapFileError, so callers have one type to catch for a bad
        // map. The field part is left out of the message when the error names none.
        root = Engine::ParseJson(text);
    } catch (const Engine::JsonReadError& e) {
        if (e.Field().empty())
            throw MapFileError(fmt::format("map file {}: {}", file.generic_string(), e.Problem()));
        throw MapFileError(
            fmt::format("map file {}: field '{}': {}", file.generic_string(), e.Field(), e.Problem()));
    }
    Reader r(root, file);
    // Has to come before the lookups by key below, since at() on a list or a number would throw
    // the JSON library's own exception instead of a MapFileError.
    if (!root.is_object()) r.Fail("(root)", "expected an object");

    MapData map;
    map.file = file;
    const json& name = r.Require(root, "name", "name");
    if (!name.is_string() || name.get<std::string>().empty()) r.Fail("name", "expected a non-empty text");
    map.name = name.get<std::string>();

    const json& field = r.Require(root, "field", "field");
    if (!field.is_array() || field.size() != 2 || !field[0].is_number_integer() ||
        !field[1].is_number_integer())
        r.Fail("field",
               fmt::format("expected [width, length] in whole units, got {}", Engine::JsonExcerpt(field)));
    // Compared in 64 bits before the cast to int below. In 32 bits a width of 4294967306 would
    // wrap to 10 and pass as the smallest field.
    const int64_t width = Reader::Whole(field[0]), length = Reader::Whole(field[1]);
    if (width < kMinFieldSide || length < kMinFieldSide || width > kMaxFieldSide || length > kMaxFieldSide)
        r.Fail("field", fmt::format("{} x {} is outside {}..{} units a side", width, length, kMinFieldSide,
                                    kMaxFieldSide));
    map.field = {static_cast<int>(width), static_cast<int>(length)};

    map.grass = r.Patches("grass", map.field, true);
    map.clearings = r.Patches("clearings", map.field, false);

    if (root.contains("obstacles")) {
        const json& list = root.at("obstacles");
        if (!list.is_array()) r.Fail("obstacles", "expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = fmt::format("obstacles[{}]", i);
            const json& o = list[i];
            Obstacle obstacle;
            const json& kind = r.Require(o, "kind", path + ".kind");
            // A kind that is no text compares unequal to both names and so ends in the same
            // complaint as an unknown one.
            if (kind == "wall")
                obstacle.kind = ObstacleKind::Wall;
            else if (kind == "crate")
                obstacle.kind = ObstacleKind::Crate;
            else
                r.Fail(path + ".kind",
                       fmt::format("expected \"wall\" or \"crate\", got {}", Engine::JsonExcerpt(kind)));
            obstacle.center = r.Point(r.Require(o, "center", path + ".center"), path + ".center", map.field);
            const json& size = r.Require(o, "size", path + ".size");
            if (!size.is_array() || size.size() != 3)
                r.Fail(path + ".size",
                       fmt::format("expected [width, height, length], got {}", Engine::JsonExcerpt(size)));
            // The list's order, width, height and length, is the vector's x, y and z, so the index
            // carries over directly.
            for (int k = 0; k < 3; ++k) {
                obstacle.size[k] =
                    r.Number(size[static_cast<size_t>(k)], fmt::format("{}.size[{}]", path, k));
                if (obstacle.size[k] <= 0)
                    r.Fail(fmt::format("{}.size[{}]", path, k), "expected a positive size");
            }
            if (o.contains("rotation")) obstacle.rotation = r.Number(o.at("rotation"), path + ".rotation");
            map.obstacles.push_back(obstacle);
        }
    }

    const json& spawns = r.Require(root, "spawns", "spawns");
    // Tests against map.obstacles as filled so far, so it may be called only once the obstacles
    // are complete. The margin keeps half a unit free around each one: a crate 2 wide at x = 10,
    // unrotated, refuses spawns from x 8.5 to 11.5 along its middle.
    auto spawnPoint = [&](const json& v, const std::string& path) {
        const Engine::Vector2 p = r.Point(v, path, map.field);
        for (size_t i = 0; i < map.obstacles.size(); ++i)
            if (map.obstacles[i].Covers(p, 0.5f)) r.Fail(path, fmt::format("lies inside obstacles[{}]", i));
        return p;
    };
    map.seekerSpawn = spawnPoint(r.Require(spawns, "seeker", "spawns.seeker"), "spawns.seeker");
    map.playerSpawn = spawnPoint(r.Require(spawns, "player", "spawns.player"), "spawns.player");
    const json& hiders = r.Require(spawns, "hiders", "spawns.hiders");
    if (!hiders.is_array() || hiders.empty() || hiders.size() > static_cast<size_t>(kMaxBotHiders))
        r.Fail("spawns.hiders", fmt::format("expected a list of 1 to {} points", kMaxBotHiders));
    for (size_t i = 0; i < hiders.size(); ++i)
        map.hiderSpawns.push_back(spawnPoint(hiders[i], fmt::format("spawns.hiders[{}]", i)));

    // Without the key the default from MapData stays; both limits are allowed values.
    if (root.contains("clock")) {
        map.clockSeconds = r.Number(root.at("clock"), "clock");
        if (map.clockSeconds < kMinClockSeconds || map.clockSeconds > kMaxClockSeconds)
            r.Fail("clock", fmt::format("expected {} to {} seconds", kMinClockSeconds, kMaxClockSeconds));
    }
    if (root.contains("countdown")) {
        const json& countdown = root.at("countdown");
        // The type test comes first because Whole expects an integer. A value written as 3.0
        // counts as a float and is refused.
        if (!countdown.is_number_integer() || Reader::Whole(countdown) < 0 ||
            Reader::Whole(countdown) > kMaxCountdownSeconds)
            r.Fail("countdown", fmt::format("expected whole seconds from 0 to {}, got {}",
                                            kMaxCountdownSeconds, Engine::JsonExcerpt(countdown)));
        map.countdownSeconds = static_cast<int>(Reader::Whole(countdown));
    }

    if (root.contains("colors")) {
        const json& colors = root.at("colors");
        if (!colors.is_object()) r.Fail("colors", "expected an object");
        for (const auto& [key, value] : colors.items()) {
            // Picks the member to overwrite; colours the map doesn't list keep their defaults. An
            // unknown key is an error, so a misspelt name can't quietly leave the default in
            // place.
            Engine::Color* slot = key == "ground"  ? &map.colors.ground
                                  : key == "grass" ? &map.colors.grass
                                  : key == "wall"  ? &map.colors.wall
                                  : key == "crate" ? &map.colors.crate
                                  : key == "sky"   ? &map.colors.sky
                                                   : nullptr;
            if (!slot) r.Fail("colors." + key, "unknown colour (ground, grass, wall, crate, sky)");
            *slot = r.Colour(value, "colors." + key);
        }
    }
    return map;
}

MapData LoadMap(const std::filesystem::path& file) {
    // Never blocks: a FIFO would block the open, a device would be read for ever.
    const Engine::FileText read = Engine::ReadWholeFile(file, kMaxMapFileBytes);
    // The two specific causes are asked before the general one, so the message says what is wrong
    // with the file.
    if (read.notRegular)
        throw MapFileError(fmt::format("map file {}: {}", file.generic_string(), read.reason));
    if (read.tooLarge)
        throw MapFileError(
            fmt::format("map file {}: larger than {} bytes", file.generic_string(), kMaxMapFileBytes));
    if (!read) throw MapFileError(fmt::format("map file {}: can't be read", file.generic_string()));
    return ParseMap(read.text, file);
}

std::filesystem::path AssetsFolder() {
    return Engine::AssetFolder::Root();
}

std::vector<std::filesystem::path> MapFiles() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty iteration instead of an
    // exception here; LoadAllMaps then reports that there are no maps.
    for (const auto& entry : std::filesystem::directory_iterator(AssetsFolder() / "maps", ec)) {
        if (entry.path().extension() != ".json") continue;
        // A map file that is a FIFO, a device or a link to one is left out, and said so once.
        if (const std::string kind = Engine::NotRegularFile(entry.path()); !kind.empty()) {
            static std::mutex mutex;
            static std::set<std::filesystem::path> told;  // once a process, whichever thread reads
            // The lock lasts for the whole if statement, the warning included. insert() reports
            // true just the first time a path is added, which keeps repeated listings from
            // repeating the warning.
            if (const std::lock_guard lock(mutex); told.insert(entry.path()).second)
                Engine::Log::Warning(fmt::format("map file {}: {}; left out of the maps",
                                                 entry.path().generic_string(), kind));
            continue;
        }
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting is what keeps a map's position in the list the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// One unusable file fails the whole load, because LoadMap's exception is let through. The maps
// come back in the order of MapFiles.
std::vector<MapData> LoadAllMaps() {
    const std::vector<std::filesystem::path> files = MapFiles();
    if (files.empty())
        throw MapFileError(fmt::format("no map files in {}", (AssetsFolder() / "maps").generic_string()));
    std::vector<MapData> maps;
    for (const auto& file : files) maps.push_back(LoadMap(file));
    return maps;
}

}  // namespace Maps
