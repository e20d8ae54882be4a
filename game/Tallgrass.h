#pragma once
// The game's components live in the global namespace, in this folder; the grass field in grass/.

namespace Tallgrass {
// The game's version, "major.minor.patch".
const char* Version();
}  // namespace Tallgrass
