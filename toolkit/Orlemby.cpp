#include "toolkit/Orlemby.h"

namespace Orlemby {
const char* Version() {
    return "0.1.0";
}
}  // namespace Orlemby
