#pragma once
// Draws the items of an array at random without repeats until every item has been drawn once,
// then starts a new draw: a Fisher-Yates shuffle carried out one step per call.
//
// The randomizer works on the caller's array itself (not a copy) and reorders it in place: the
// items before the draw index are the ones drawn in the current draw. The array must outlive
// the randomizer and must not be empty when an item is asked for.

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Orlemby::Miscellaneous {

template <class T>
class ArrayRandomizer {
public:
    explicit ArrayRandomizer(std::vector<T>& array) : _array(&array) {}

    void NewDraft() { _sequentialIndex = 0; }

    T GetRandomItem() {
        std::vector<T>& array = *_array;
        const int length = static_cast<int>(array.size());
        if (length == 0) throw std::out_of_range("ArrayRandomizer: the array is empty");
        if (_sequentialIndex >= length) NewDraft();
        const int k = Engine::Random::Range(_sequentialIndex, length);
        std::swap(array[static_cast<size_t>(_sequentialIndex)], array[static_cast<size_t>(k)]);
        return array[static_cast<size_t>(_sequentialIndex++)];
    }

private:
    std::vector<T>* _array;
    int _sequentialIndex = 0;
};

}  // namespace Orlemby::Miscellaneous
