#include <gtest/gtest.h>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/grass/GrassShaders.h"

int main(int argc, char** argv) {
    // GL tests run without X; llvmpipe's thread pool only slows tiny read-backs down.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    if (!std::getenv("TALLGRASS_VERBOSE")) Engine::Log::SetConsoleEnabled(false);
    // As the executable does at start: the game's shaders are known before any device is made.
    GrassShaders::Register();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
