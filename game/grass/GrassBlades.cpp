#include "game/grass/GrassBlades.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Random.h"

GrassBlades BuildGrassBlades(const GrassBladeSettings& settings) {
    GrassBlades out;
    BuildGrassBlades(settings, out);
    return out;
}

void BuildGrassBlades(const GrassBladeSettings& s, GrassBlades& out) {
    using Engine::Random;
    using Engine::Vector3;
    out.vertices.clear();
    out.indices.clear();
    if (s.width <= 0 || s.length <= 0 || s.bladesPerUnitSide <= 0) return;

    // 32-bit indices reach 2^32 vertices; a larger field would wrap them into wrong triangles.
    const double count = static_cast<double>(s.bladesPerUnitSide) * s.bladesPerUnitSide * s.width * s.length;
    if (count > std::numeric_limits<uint32_t>::max() / 4) throw std::length_error("Too many grass blades");
    const size_t blades = static_cast<size_t>(count);
    out.vertices.resize(4 * blades);
    out.indices.resize(6 * blades);

    const float step = 1.0f / static_cast<float>(s.bladesPerUnitSide);
    const float h = s.bladeHeight;
    const float t = s.grassTopRandomOffset;
    Vector3* v = out.vertices.data();
    for (int i = 0; i < s.length; ++i) {
        for (int c = 0; c < s.width; ++c) {
            float z = static_cast<float>(i);
            for (int row = 0; row < s.bladesPerUnitSide; ++row) {
                float x = static_cast<float>(c);
                for (int col = 0; col < s.bladesPerUnitSide; ++col) {
                    const Vector3 u = Random::InsideUnitSphere();
                    const float r = s.bladeRadius * Random::Range(0.8f, 1.1f);
                    v[0] = {x - r, 0, z};
                    v[1] = {x + u.x * t, h + u.y * t, z + u.z * t};
                    v[2] = {x, 0, z + r};
                    v[3] = {x + r, 0, z};
                    v += 4;
                    x = x + step + Random::Range(-0.1f, 0.1f);
                }
                z = z + step + Random::Range(-0.1f, 0.1f);
            }
        }
    }

    uint32_t* index = out.indices.data();
    for (size_t b = 0; b < blades; ++b) {
        const auto base = static_cast<uint32_t>(4 * b);
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base + 2;
        index[4] = base + 1;
        index[5] = base + 3;
        index += 6;
    }
}
