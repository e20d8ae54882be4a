#pragma once
// Reading the numbers of the command line: whole numbers and seconds within a range, and seeds
// as unsigned 64-bit numbers. Anything else (a sign where none belongs, a fraction, an exponent,
// trailing text, NaN, an infinity, a value out of range) is an error whose message names the
// flag, the range as it would be typed and the text given.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace App {

class FlagValueError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A whole number in [min, max], in decimal digits only (a leading '-' when min is negative).
int64_t ParseWholeNumber(const std::string& flag, const std::string& text, int64_t min, int64_t max);
// A finite number of seconds in [min, max].
float ParseSeconds(const std::string& flag, const std::string& text, float min, float max);
// Any unsigned 64-bit number, in decimal digits only.
uint64_t ParseSeed(const std::string& flag, const std::string& text);

}  // namespace App
