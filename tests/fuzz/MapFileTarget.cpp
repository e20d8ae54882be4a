#include <string_view>

#include "game/maps/MapData.h"
#include "tests/fuzz/FuzzTargets.h"

namespace Fuzz {

int MapFile(const uint8_t* data, size_t size) {
    try {
        const Maps::MapData map =
            Maps::ParseMap(std::string_view(reinterpret_cast<const char*>(data), size), "maps/fuzz.json");
        // What the scene builder asks of a map it accepted.
        for (const Engine::Vector2 spawn : map.hiderSpawns) static_cast<void>(map.GrassAt(spawn));
    } catch (const Maps::MapFileError&) {
    }
    return 0;
}

}  // namespace Fuzz
