#pragma once
// Bookkeeping of a pool: every item the pool knows, by address, marked handed out or waiting,
// in one open-addressing table (linear probing, backward-shift deletion), so a Get or a Return
// costs one probe and never allocates once the table has grown. PoolItems<T> is a read-only
// live view of the items in one of the two places; its iteration order follows no rule, and
// changing the pool while iterating a view is not allowed (Return(view) takes a snapshot).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orlemby::Pools {

enum class Place : uint8_t { None, Pooled, Returned };

template <class T>
class PoolLedger;

template <class T>
class PoolItems {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        T* operator*() const { return _at->item; }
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
        friend class PoolItems;
        using Slot = typename PoolLedger<T>::Slot;
        Iterator(const Slot* at, const Slot* end, Place place) : _at(at), _end(end), _place(place) { Skip(); }
        void Skip() {
            while (_at != _end && (!_at->item || _at->place != _place)) ++_at;
        }
        const Slot* _at = nullptr;
        const Slot* _end = nullptr;
        Place _place = Place::None;
    };

    PoolItems(const PoolLedger<T>& ledger, Place place) : _ledger(&ledger), _place(place) {}

    Iterator begin() const {
        const auto& s = _ledger->_slots;
        return Iterator(s.data(), s.data() + s.size(), _place);
    }
    Iterator end() const {
        const auto& s = _ledger->_slots;
        return Iterator(s.data() + s.size(), s.data() + s.size(), _place);
    }
    int Count() const { return _ledger->CountOf(_place); }
    bool Empty() const { return Count() == 0; }
    bool Contains(const T* item) const { return item && _ledger->Find(item) == _place; }
    std::vector<T*> ToVector() const {
        std::vector<T*> out;
        out.reserve(static_cast<size_t>(Count()));
        for (T* item : *this) out.push_back(item);
        return out;
    }

private:
    const PoolLedger<T>* _ledger;
    Place _place;
};

template <class T>
class PoolLedger {
public:
    Place Find(const T* item) const {
        if (_slots.empty()) return Place::None;
        for (size_t i = Home(item);; i = (i + 1) & _mask) {
            if (_slots[i].item == item) return _slots[i].place;
            if (!_slots[i].item) return Place::None;
        }
    }

    // Puts a non-null item in a place, adding it when unknown; gives the place it was in.
    Place Move(T* item, Place place) {
        if ((_known + 1) * 4 > _slots.size() * 3) Grow();
        size_t i = Home(item);
        for (; _slots[i].item && _slots[i].item != item; i = (i + 1) & _mask) {
        }
        Slot& slot = _slots[i];
        const Place was = slot.item ? slot.place : Place::None;
        if (!slot.item) {
            slot.item = item;
            ++_known;
        } else {
            --_counts[Index(was)];
        }
        slot.place = place;
        ++_counts[Index(place)];
        return was;
    }

    // Forgets an item altogether.
    void Forget(const T* item) {
        if (_slots.empty()) return;
        size_t i = Home(item);
        for (; _slots[i].item != item; i = (i + 1) & _mask)
            if (!_slots[i].item) return;
        --_counts[Index(_slots[i].place)];
        --_known;
        // Pull later entries of the probe run back into the hole, so lookups need no markers.
        for (size_t j = (i + 1) & _mask; _slots[j].item; j = (j + 1) & _mask) {
            const size_t home = Home(_slots[j].item);
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            _slots[i] = _slots[j];
            i = j;
        }
        _slots[i] = Slot{};
    }

    int CountOf(Place place) const { return place == Place::None ? 0 : _counts[Index(place)]; }

private:
    friend class PoolItems<T>;
    struct Slot {
        T* item = nullptr;
        Place place = Place::None;
    };

    static int Index(Place p) { return p == Place::Pooled ? 0 : 1; }

    size_t Home(const T* item) const {
        auto x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item));
        x ^= x >> 29;
        return static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) >> _shift);
    }

    void Grow() {
        std::vector<Slot> old = std::move(_slots);
        const size_t size = old.empty() ? 16 : old.size() * 2;
        _slots.assign(size, Slot{});
        _mask = size - 1;
        _shift = 64 - std::countr_zero(size);
        for (const Slot& s : old) {
            if (!s.item) continue;
            size_t i = Home(s.item);
            while (_slots[i].item) i = (i + 1) & _mask;
            _slots[i] = s;
        }
    }

    std::vector<Slot> _slots;
    size_t _known = 0;
    int _counts[2] = {0, 0};
    size_t _mask = 0;
    int _shift = 64;
};

// First-in-first-out queue on a ring buffer that only ever grows.
template <class T>
class RingQueue {
public:
    bool Empty() const { return _size == 0; }
    size_t Size() const { return _size; }
    void Push(T value) {
        if (_size == _buffer.size()) Grow();
        _buffer[(_head + _size) & (_buffer.size() - 1)] = value;
        ++_size;
    }
    T Pop() {
        T value = _buffer[_head];
        _head = (_head + 1) & (_buffer.size() - 1);
        --_size;
        return value;
    }

private:
    void Grow() {
        std::vector<T> next(_buffer.empty() ? 16 : _buffer.size() * 2);
        for (size_t i = 0; i < _size; ++i) next[i] = _buffer[(_head + i) & (_buffer.size() - 1)];
        _buffer = std::move(next);
        _head = 0;
    }
    std::vector<T> _buffer;
    size_t _head = 0;
    size_t _size = 0;
};

}  // namespace Orlemby::Pools
