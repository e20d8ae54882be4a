#pragma once
// The game's icon, drawn here at any size so that every size is sharp: the window's icon, the
// desktop's hicolor set and the web manifest's icons all come from this one drawing.

#include <cstdint>
#include <vector>

namespace App {

constexpr int MinIconSize = 1, MaxIconSize = 4096;

// size x size pixels, RGBA (straight alpha), rows from the top. Throws std::invalid_argument
// for a size outside MinIconSize..MaxIconSize.
std::vector<uint8_t> DrawIcon(int size);

}  // namespace App
