#pragma once

#include <cstdint>

namespace Orlemby::Interpolation {

// How the odd-numbered passes (second, fourth, ...) of a looped segment play.
enum class LoopMode : int32_t {
    Repeat = 0,    // like every other pass, from the start value to the end value
    Rewind = 1,    // the eased motion backwards in time, end value back to start value
    PingPong = 2,  // the eased motion forward, from the end value to the start value
};

}  // namespace Orlemby::Interpolation
