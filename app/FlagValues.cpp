#include "app/FlagValues.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace App {

namespace {
// Long texts are cut in messages: a flag's value may be anything a shell passes.
std::string Shown(const std::string& text) {
    constexpr size_t kMax = 40;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

template <class T>
bool ParseAll(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}
}  // namespace

int64_t ParseWholeNumber(const std::string& flag, const std::string& text, int64_t min, int64_t max) {
    int64_t value = 0;
    if (!ParseAll(text, value) || value < min || value > max)
        throw FlagValueError(
            fmt::format("{}: expected a whole number from {} to {}, got '{}'", flag, min, max, Shown(text)));
    return value;
}

float ParseSeconds(const std::string& flag, const std::string& text, float min, float max) {
    // Parsed as a double so that a value just beyond float range reads as out of range, not as
    // an infinity.
    double value = 0;
    if (!ParseAll(text, value) || !std::isfinite(value) || value < min || value > max)
        throw FlagValueError(
            fmt::format("{}: expected seconds from {} to {}, got '{}'", flag, min, max, Shown(text)));
    return static_cast<float>(value);
}

uint64_t ParseSeed(const std::string& flag, const std::string& text) {
    uint64_t value = 0;
    if (!ParseAll(text, value))
        throw FlagValueError(fmt::format("{}: expected a whole number from 0 to {}, got '{}'", flag,
                                         std::numeric_limits<uint64_t>::max(), Shown(text)));
    return value;
}

}  // namespace App
