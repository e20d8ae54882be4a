#pragma once
// An authored map: the grass field's size, where grass stands, the obstacles, the spawn points
// and the colours. Coordinates are on the field: x along its width, z along its length, with
// the field's near corner at the world origin.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace Maps {

// A map file that can't be used. The message names the file and the field.
class MapFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An axis-aligned rectangle (centre and size) or, with a radius, a circle.
struct Patch {
    Engine::Vector2 center{0};
    Engine::Vector2 size{0};
    float radius = 0;  // > 0: a circle
    bool Contains(Engine::Vector2 p) const;
};

enum class ObstacleKind { Wall, Crate };

struct Obstacle {
    ObstacleKind kind = ObstacleKind::Wall;
    Engine::Vector2 center{0};
    Engine::Vector3 size{1};  // width (x), height, length (z) before the rotation
    float rotation = 0;       // degrees about the up axis
    // True when p lies inside the footprint, grown by margin on every side.
    bool Covers(Engine::Vector2 p, float margin = 0) const;
};

struct MapColors {
    Engine::Color ground{0.36f, 0.30f, 0.20f, 1};
    Engine::Color grass{0.35f, 0.65f, 0.25f, 1};
    Engine::Color wall{0.55f, 0.55f, 0.58f, 1};
    Engine::Color crate{0.60f, 0.42f, 0.22f, 1};
    Engine::Color sky{0.62f, 0.80f, 0.95f, 1};
};

inline constexpr float kDefaultClockSeconds = 30;
inline constexpr int kDefaultCountdownSeconds = 3;

struct MapData {
    std::string name;
    std::filesystem::path file;
    Engine::Vector2Int field{0};  // W (x), L (z), in world units
    // The field starts bare; grass stands in every patch of grass, and clearings cut it again.
    std::vector<Patch> grass;
    std::vector<Patch> clearings;
    std::vector<Obstacle> obstacles;
    Engine::Vector2 seekerSpawn{0};
    Engine::Vector2 playerSpawn{0};
    std::vector<Engine::Vector2> hiderSpawns;  // one bot hider starts on each
    MapColors colors;
    // The match this map plays: the clock's length once the seeker hunts, and the seeker's
    // countdown before it.
    float clockSeconds = kDefaultClockSeconds;
    int countdownSeconds = kDefaultCountdownSeconds;

    bool GrassAt(Engine::Vector2 p) const;
};

// The most bots a map may list (one colour each beside the player's); the scene builds one bot
// hider per listed spawn.
inline constexpr int kMaxBotHiders = 8;

MapData LoadMap(const std::filesystem::path& file);
MapData ParseMap(std::string_view json, const std::filesystem::path& file);

// The assets folder (Engine::AssetFolder::Root: $TALLGRASS_ASSETS, the installed share folder,
// or the source tree).
std::filesystem::path AssetsFolder();
// Every assets/maps/*.json, sorted by file name.
std::vector<std::filesystem::path> MapFiles();
std::vector<MapData> LoadAllMaps();

}  // namespace Maps
