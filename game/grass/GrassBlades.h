#pragma once
// The blade field's geometry as plain arrays: what GrassGenerator hands to its mesh.

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

struct GrassBladeSettings {
    int width = 20;                  // cells along local x
    int length = 20;                 // cells along local z
    int bladesPerUnitSide = 3;       // blades along each side of a cell
    float bladeHeight = 1;           // world units, tip above base
    float bladeRadius = 0.25f;       // world units, half the base width before the random scale
    float grassTopRandomOffset = 1;  // world units, largest tip displacement
};

struct GrassBlades {
    std::vector<Engine::Vector3> vertices;  // 4 per blade: left, tip, front, right
    std::vector<uint32_t> indices;          // 6 per blade: (4b, 4b+1, 4b+2), (4b+2, 4b+1, 4b+3)
};

// Builds the field. One number drawn from the shared generator seeds the field; each row of
// cells then draws from its own stream of that seed, so rows can be built in parallel and the
// same seed gives the same mesh whatever the number of threads. Within a row, in order: per
// blade the tip offset then the scale, then the step along the row; per row of blades the step
// down the cell. Negative counts build nothing and draw nothing.
GrassBlades BuildGrassBlades(const GrassBladeSettings& settings);
// Same, into existing arrays: arrays that already have the field's sizes are overwritten in
// place, never cleared first. The rows are shared out among `threads` threads (at most one
// per row; 0: as many as the machine and the size of the field suit).
void BuildGrassBlades(const GrassBladeSettings& settings, GrassBlades& out, unsigned threads = 0);
