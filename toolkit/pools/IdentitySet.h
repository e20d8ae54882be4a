#pragma once
// A set of object addresses compared by identity: open addressing with linear probing and
// backward-shift deletion, so inserting and erasing never allocate once the table has grown.
// Iteration order is unspecified; any insert or erase invalidates iterators.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orlemby::Pools {

template <class T>
class IdentitySet {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        T* operator*() const { return *_at; }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return _at == o._at; }

    private:
        friend class IdentitySet;
        Iterator(T* const* at, T* const* end) : _at(at), _end(end) { Skip(); }
        void Skip() {
            while (_at != _end && !*_at) ++_at;
        }
        T* const* _at = nullptr;
        T* const* _end = nullptr;
    };

    Iterator begin() const { return Iterator(_slots.data(), _slots.data() + _slots.size()); }
    Iterator end() const { return Iterator(_slots.data() + _slots.size(), _slots.data() + _slots.size()); }

    int Count() const { return static_cast<int>(_count); }
    bool Empty() const { return _count == 0; }

    bool Contains(const T* item) const {
        if (!item || _slots.empty()) return false;
        for (size_t i = Home(item);; i = (i + 1) & _mask) {
            if (_slots[i] == item) return true;
            if (!_slots[i]) return false;
        }
    }

    // False when the item was already there (or is null).
    bool Insert(T* item) {
        if (!item) return false;
        if ((_count + 1) * 2 > _slots.size()) Grow();
        size_t i = Home(item);
        for (; _slots[i]; i = (i + 1) & _mask)
            if (_slots[i] == item) return false;
        _slots[i] = item;
        ++_count;
        return true;
    }

    // False when the item was not there.
    bool Erase(const T* item) {
        if (!item || _slots.empty()) return false;
        size_t i = Home(item);
        for (; _slots[i] != item; i = (i + 1) & _mask)
            if (!_slots[i]) return false;
        // Pull later entries of the probe run back into the hole, so lookups never need markers.
        for (size_t j = (i + 1) & _mask; _slots[j]; j = (j + 1) & _mask) {
            const size_t home = Home(_slots[j]);
            const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (between) continue;
            _slots[i] = _slots[j];
            i = j;
        }
        _slots[i] = nullptr;
        --_count;
        return true;
    }

    void Clear() {
        std::fill(_slots.begin(), _slots.end(), nullptr);
        _count = 0;
    }

    std::vector<T*> ToVector() const {
        std::vector<T*> out;
        out.reserve(_count);
        for (T* item : *this) out.push_back(item);
        return out;
    }

private:
    size_t Home(const T* item) const {
        auto x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item));
        x ^= x >> 29;
        return static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) >> _shift);
    }

    void Grow() {
        std::vector<T*> old = std::move(_slots);
        const size_t size = old.empty() ? 16 : old.size() * 2;
        _slots.assign(size, nullptr);
        _mask = size - 1;
        _shift = 64 - std::countr_zero(size);
        _count = 0;
        for (T* item : old)
            if (item) Insert(item);
    }

    std::vector<T*> _slots;
    size_t _count = 0;
    size_t _mask = 0;
    int _shift = 64;
};

}  // namespace Orlemby::Pools
