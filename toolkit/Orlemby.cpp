/*
 * Returns the toolkit's version constant, so callers need not include OrlembyVersion.h.
 */
#include "toolkit/Orlemby.h"

#include "toolkit/OrlembyVersion.h"

namespace Orlemby {
const char* Version() {
    return ORLEMBY_VERSION;
}
}  // namespace Orlemby
