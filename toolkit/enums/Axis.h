#pragma once
// The six signed world axes. Components use an Axis field to say which way something faces or
// is laid out.

#include <cstdint>

namespace Orlemby::Enums {

enum class Axis : int32_t {
    Forward = 0,
    Backward = 1,
    Right = 2,
    Left = 3,
    Up = 4,
    Down = 5,
};

}  // namespace Orlemby::Enums
