#pragma once

#include <cstdint>

enum class SeekerState : int32_t {
    Counting = 0,  // the countdown runs; nobody can be caught yet
    Seeking = 1,   // hiders can be caught and the clock runs
    Idle = 2,      // before the countdown and after Stop()
};
