// One libFuzzer binary per target; the build names the target with TALLGRASS_FUZZ_TARGET.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return Fuzz::TALLGRASS_FUZZ_TARGET(data, size);
}
