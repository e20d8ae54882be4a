// Prints the asset folder this executable finds: the out-of-tree build test runs it from the
// build tree it was built in, and from a copy elsewhere.
#include <cstdio>

#include "engine/platform/AssetFolder.h"

int main() {
    std::printf("%s\n", Engine::AssetFolder::Root().string().c_str());
    return 0;
}
