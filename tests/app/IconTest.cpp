#include "app/Icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

struct Pixel {
    int r, g, b, a;
};

Pixel At(const std::vector<uint8_t>& rgba, int size, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// At every size: a rounded square (clear corners, an opaque middle and edges), and its
// anti-aliased rim keeps the colour inside it: averaging transparent samples in as black
// would darken the rim into a dark outline on a light desktop.
TEST(Icon, IsARoundedSquareWithoutADarkRimAtEverySize) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::vector<uint8_t> icon = App::DrawIcon(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size) * size * 4) << size;
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(At(icon, size, x, y).a, 0) << size << " corner " << x << "," << y;
        const int mid = size / 2, in = std::max(1, size / 10);
        for (auto [x, y] :
             {std::pair{mid, mid}, {mid, in}, {in, mid}, {mid, size - 1 - in}, {size - 1 - in, mid}})
            EXPECT_EQ(At(icon, size, x, y).a, 255) << size << " at " << x << "," << y;
        int rim = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Pixel p = At(icon, size, x, y);
                if (p.a == 0 || p.a == 255) continue;
                ++rim;
                EXPECT_GE(std::max({p.r, p.g, p.b}), 100) << size << " rim pixel " << x << "," << y;
            }
        EXPECT_GT(rim, 0) << size << ": the edge is not smoothed";
    }
}

TEST(Icon, RefusesSizesOutOfRange) {
    EXPECT_EQ(App::DrawIcon(App::MinIconSize).size(), 4u);
    for (int size : {0, -1, App::MaxIconSize + 1})
        EXPECT_THROW(App::DrawIcon(size), std::invalid_argument) << size;
}

}  // namespace
