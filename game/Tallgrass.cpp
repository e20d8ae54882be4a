/*
 * Supplies the version as a string literal, valid throughout the run.
 */
#include "game/Tallgrass.h"

namespace Tallgrass {
const char* Version() {
    return "0.1.0";
}
}  // namespace Tallgrass
