#include <cstdio>

#include "app/App.h"

namespace App {

// Until the window backend lands, a windowed run plays headless.
int RunWindowed(const Options& options) {
    std::printf("tallgrass: no window backend yet; running headless\n");
    return RunHeadless(options);
}

}  // namespace App
