#pragma once
// The toolkit's one way to name an enumeration's values: EnumName(Trigger::Jump) is "Jump".
// Names are read from the compiler's own text for a template instantiated per value, so any
// enumeration works without registration. Values in EnumNameRange<E> (by default -16 to 127)
// are named; other values, and values without an enumerator, read as their decimal number.

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Orlemby::Enums {

// Give an enumeration whose values lie outside the default range its own EnumNameRange.
template <class E>
struct EnumNameRange {
    static constexpr int Min = -16;
    static constexpr int Max = 127;
};

namespace detail {

template <auto V>
constexpr std::string_view ValueName() {
    // GCC: "... [with auto V = Ns::E::Value; ...]", Clang: "... [V = Ns::E::Value]".
    // A value without an enumerator shows as a cast, "(Ns::E)5".
    const std::string_view f = __PRETTY_FUNCTION__;
    const size_t at = f.find("V = ");
    if (at == std::string_view::npos) return {};
    const size_t start = at + 4;
    const size_t end = f.find_first_of(";]", start);
    std::string_view v = f.substr(start, end - start);
    if (v.empty() || v.front() == '(' || v.front() == '-' || (v.front() >= '0' && v.front() <= '9'))
        return {};
    if (const size_t colon = v.rfind("::"); colon != std::string_view::npos) v.remove_prefix(colon + 2);
    return v;
}

template <class E>
constexpr int RangeMin() {
    using U = std::underlying_type_t<E>;
    return std::max<long long>(EnumNameRange<E>::Min, std::numeric_limits<U>::min());
}
template <class E>
constexpr int RangeMax() {
    using U = std::underlying_type_t<E>;
    return std::min<long long>(EnumNameRange<E>::Max, std::numeric_limits<U>::max());
}

template <class E, int... I>
constexpr auto MakeNames(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{ValueName<static_cast<E>(RangeMin<E>() + I)>()...};
}

template <class E>
inline constexpr auto Names =
    MakeNames<E>(std::make_integer_sequence<int, RangeMax<E>() - RangeMin<E>() + 1>{});

}  // namespace detail

// The enumerator's name, or an empty view when the value has none (or lies out of range).
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view TryEnumName(E value) {
    const auto raw = static_cast<long long>(value);
    if (raw < detail::RangeMin<E>() || raw > detail::RangeMax<E>()) return {};
    return detail::Names<E>[static_cast<size_t>(raw - detail::RangeMin<E>())];
}

// The enumerator's name, or the value's decimal number when it has none.
template <class E>
requires std::is_enum_v<E> std::string EnumName(E value) {
    const std::string_view name = TryEnumName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

}  // namespace Orlemby::Enums
