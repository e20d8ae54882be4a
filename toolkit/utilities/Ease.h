/*
 * Numbers the easing curves that EasingUtility looks up by index, for single values and batches.
 */
#pragma once

#include <cstdint>

namespace Orlemby::Utilities {

// The numeric values index the easing table and are stored in authored data: never reorder.
enum class Ease : int32_t {
    Linear = 0,
    Spring = 1,
    EaseInQuad = 2,
    EaseOutQuad = 3,
    EaseInOutQuad = 4,
    EaseInCubic = 5,
    EaseOutCubic = 6,
    EaseInOutCubic = 7,
    EaseInQuart = 8,
    EaseOutQuart = 9,
    EaseInOutQuart = 10,
    EaseInQuint = 11,
    EaseOutQuint = 12,
    EaseInOutQuint = 13,
    EaseInSine = 14,
    EaseOutSine = 15,
    EaseInOutSine = 16,
    EaseInExpo = 17,
    EaseOutExpo = 18,
    EaseInOutExpo = 19,
    EaseInCirc = 20,
    EaseOutCirc = 21,
    EaseInOutCirc = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
};

// One past the last value: 31 + 1. It sizes the lookup tables and bounds their index checks, so a
// new curve needs the next number, a raised count and a table entry at that position.
inline constexpr int EaseCount = 32;

}  // namespace Orlemby::Utilities
