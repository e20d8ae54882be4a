// Included before every file of the browser build: the few C++20 library pieces that its
// libc++ 13 lacks, written in the standard's terms, so the code base uses the standard names
// on every platform. Nothing here is compiled for the desktop.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <ranges>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// A joining thread without stop tokens: all the code base asks of it.
class jthread {
public:
    jthread() noexcept = default;
    template <class F, class... Args>
    explicit jthread(F&& f, Args&&... args) : _thread(std::forward<F>(f), std::forward<Args>(args)...) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (_thread.joinable()) _thread.join();
        _thread = std::move(other._thread);
        return *this;
    }
    ~jthread() {
        if (_thread.joinable()) _thread.join();
    }
    bool joinable() const noexcept { return _thread.joinable(); }
    void join() { _thread.join(); }

private:
    thread _thread;
};

// Floating-point from_chars over strtod, held to the standard's rules for what it accepts:
// no leading whitespace or '+', no hex prefix, the C locale.
namespace tallgrass_compat {
template <class T>
from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
        return {first, errc::invalid_argument};
    const char* digits = first + (*first == '-');
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return {first, errc::invalid_argument};
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, errc{}};
}
}  // namespace tallgrass_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return tallgrass_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return tallgrass_compat::FloatFromChars(first, last, value);
}

}  // namespace std

namespace std::ranges {
struct tallgrass_distance_fn {
    template <class R>
    constexpr auto operator()(R&& range) const {
        return std::distance(ranges::begin(range), ranges::end(range));
    }
};
inline constexpr tallgrass_distance_fn distance{};
}  // namespace std::ranges
#endif
