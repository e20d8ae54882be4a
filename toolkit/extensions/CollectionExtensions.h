#pragma once
// Random picks from any collection and in-place shuffles of a list or a range of it, over the
// engine's shared generator.

#include <fmt/format.h>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Orlemby::Extensions {

class CollectionExtensions final {
public:
    CollectionExtensions() = delete;

    // One item at a uniformly drawn position of the collection's enumeration order. An empty
    // collection logs a warning and gives the default value (none for pointers).
    template <std::ranges::input_range C>
    static std::ranges::range_value_t<C> GetRandomItem(const C& collection) {
        using T = std::ranges::range_value_t<C>;
        const auto count = static_cast<int>(Count(collection));
        if (count == 0) {
            Engine::Log::Warning("Requesting random item from an empty collection, returning default(T).");
            return T{};
        }
        const int k = Engine::Random::Range(0, count);
        int position = 0;
        for (const auto& item : collection)
            if (position++ == k) return item;
        return T{};
    }

    template <std::ranges::random_access_range L>
    static void Shuffle(L& list) {
        Shuffle(list, 0, static_cast<int>(std::ranges::size(list)));
    }

    // Shuffles the items from minIndex (inclusive) to maxIndex (exclusive); the two may come in
    // either order. Indices outside the list log an error and change nothing.
    template <std::ranges::random_access_range L>
    static void Shuffle(L& list, int minIndex, int maxIndex) {
        const int count = static_cast<int>(std::ranges::size(list));
        if (count < 2 || minIndex == maxIndex) return;
        if (maxIndex < minIndex) std::swap(minIndex, maxIndex);
        if (minIndex >= count || minIndex < 0) {
            Engine::Log::Error(fmt::format("'minIndex' (inclusive) parameter is out of range: {}", minIndex));
            return;
        }
        if (maxIndex > count || maxIndex < 0) {
            Engine::Log::Error(fmt::format("'maxIndex' (exclusive) parameter is out of range: {}", maxIndex));
            return;
        }
        auto first = std::ranges::begin(list);
        for (int i = minIndex; i < maxIndex; ++i) {
            const int j = Engine::Random::Range(i, maxIndex);
            std::ranges::iter_swap(first + i, first + j);
        }
    }

private:
    template <class C>
    static std::size_t Count(const C& collection) {
        if constexpr (std::ranges::sized_range<const C>)
            return static_cast<std::size_t>(std::ranges::size(collection));
        else
            return static_cast<std::size_t>(std::ranges::distance(collection));
    }
};

}  // namespace Orlemby::Extensions
