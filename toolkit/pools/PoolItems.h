#pragma once
// Bookkeeping of a pool: every item the pool knows by address only (made by a caller-given
// factory, or foreign), marked handed out or waiting, in one open-addressing table (linear
// probing, backward-shift deletion), so a Get or a Return costs one probe and never allocates
// once the table has grown. Items a pool makes in its own slabs keep their mark beside them
// instead (PoolSlabs.h). PoolItems<T> is a read-only live view of the items in one of the two
// places, both kinds; its iteration order follows no rule, and changing the pool while
// iterating a view is not allowed (Return(view) takes a snapshot).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/pools/PoolSlabs.h"

namespace Orlemby::Pools {

template <class T>
class PoolLedger;

// A waiting item of a pool's ledger as the pool queues it: with its ledger slot as it was when
// it came back, so handing it out again needs no look-up.
template <class T>
struct PoolWaiting {
    T* item;
    size_t slot;
};

template <class T>
class PoolItems {
public:
    // The slabs' items first, slab by slab, then the ledger's.
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        T* operator*() const { return _cell ? PoolSlabs<T>::ItemOf(_cell) : _at->item; }
        Iterator& operator++() {
            if (_cell)
                ++_cell;
            else
                ++_at;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& o) const { return _cell == o._cell && _at == o._at; }

    private:
        friend class PoolItems;
        using Slot = typename PoolLedger<T>::Slot;
        using Cell = typename PoolSlabs<T>::Cell;
        Iterator(const PoolSlabs<T>* slabs, const Slot* at, const Slot* end, Place place)
            : _slabs(slabs), _at(at), _end(end), _place(place) {
            if (_slabs && !_slabs->_slabs.empty()) EnterSlab(0);
            Skip();
        }
        void EnterSlab(size_t slab) {
            _slab = slab;
            const auto& s = _slabs->_slabs[slab];
            _cell = s.cells.get();
            _cellEnd = _cell + s.made;
        }
        void Skip() {
            while (_cell) {
                if (_cell == _cellEnd) {
                    if (_slab + 1 < _slabs->_slabs.size())
                        EnterSlab(_slab + 1);
                    else
                        _cell = nullptr;
                } else if (_cell->place == _place) {
                    return;
                } else {
                    ++_cell;
                }
            }
            while (_at != _end && (!_at->item || _at->place != _place)) ++_at;
        }
        const PoolSlabs<T>* _slabs = nullptr;
        size_t _slab = 0;
        const Cell* _cell = nullptr;
        const Cell* _cellEnd = nullptr;
        const Slot* _at = nullptr;
        const Slot* _end = nullptr;
        Place _place = Place::None;
    };

    PoolItems(const PoolLedger<T>& ledger, Place place) : _ledger(&ledger), _place(place) {}
    // A pool's view: its slabs' items and its ledger's.
    PoolItems(const PoolLedger<T>& ledger, const PoolSlabs<T>& slabs, Place place)
        : _ledger(&ledger), _slabs(&slabs), _place(place) {}

    Iterator begin() const {
        const auto& s = _ledger->_slots;
        return Iterator(_slabs, s.data(), s.data() + s.size(), _place);
    }
    Iterator end() const {
        const auto& s = _ledger->_slots;
        return Iterator(nullptr, s.data() + s.size(), s.data() + s.size(), _place);
    }
    int Count() const { return _ledger->CountOf(_place) + (_slabs ? _slabs->CountOf(_place) : 0); }
    bool Empty() const { return Count() == 0; }
    bool Contains(const T* item) const {
        if (!item) return false;
        if (_slabs)
            if (const Place* place = _slabs->PlaceOf(item)) return *place == _place;
        return _ledger->Find(item) == _place;
    }
    std::vector<T*> ToVector() const {
        std::vector<T*> out;
        out.reserve(static_cast<size_t>(Count()));
        for (T* item : *this) out.push_back(item);
        return out;
    }

private:
    const PoolLedger<T>* _ledger;
    const PoolSlabs<T>* _slabs = nullptr;
    Place _place;
};

template <class T>
class PoolLedger {
public:
    // Where a Put left the item: the place it was in, and its slot, which a later Put may pass
    // back as a hint to skip the probe.
    struct Moved {
        Place was;
        size_t slot;
    };

    Place Find(const T* item) const {
        if (_slots.empty()) return Place::None;
        const Slot& slot = _slots[Probe(item)];
        return slot.item ? slot.place : Place::None;
    }

    // Puts a non-null item in a place, adding it when unknown; gives the place it was in.
    Place Move(T* item, Place place) { return Put(item, place).was; }

    // Same, trying the slot of an earlier Put first; a stale hint (the table grew or an item
    // was forgotten since) costs only the probe it would have saved. Hints come only from this
    // ledger, whose table never shrinks.
    Moved Put(T* item, Place place, size_t hint = SIZE_MAX) {
        size_t i = hint;
        if (i > _mask || _slots[i].item != item) [[unlikely]]
            i = Insert(item);
        Slot& slot = _slots[i];
        const Place was = slot.place;
        slot.place = place;
        _returned += static_cast<int>(place == Place::Returned) - static_cast<int>(was == Place::Returned);
        return {was, i};
    }

    // The hot paths of a pool. Puts an item among the waiting, adding it when unknown; gives
    // the place it was in. An item already waiting stays as it is.
    Moved TakeBack(T* item) {
        const size_t i = Insert(item);
        Slot& slot = _slots[i];
        const Place was = slot.place;
        if (was != Place::Returned) [[likely]] {
            slot.place = Place::Returned;
            ++_returned;
        }
        return {was, i};
    }

    // Hands out a waiting item by the slot a TakeBack gave it, when that is still its slot.
    void HandOut(T* item, size_t hint) {
        if (hint > _mask || _slots[hint].item != item) [[unlikely]] {
            Put(item, Place::HandedOut);
            return;
        }
        _slots[hint].place = Place::HandedOut;
        --_returned;
    }

    // Forgets an item altogether.
    void Forget(const T* item) {
        if (_slots.empty()) return;
        size_t i = Probe(item);
        if (!_slots[i].item) return;
        if (_slots[i].place == Place::Returned) --_returned;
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

    int CountOf(Place place) const {
        switch (place) {
            case Place::HandedOut:
                return static_cast<int>(_known) - _returned;
            case Place::Returned:
                return _returned;
            default:
                return 0;
        }
    }

private:
    friend class PoolItems<T>;
    struct Slot {
        T* item = nullptr;
        Place place = Place::None;
    };

    // Items made one after another lie close together in memory; their homes here do too, so
    // a pool going through its items in order goes through the table in order. The bits above
    // the table's are folded in, so items far apart (or spaced by a power of two) still spread.
    size_t Home(const T* item) const {
        auto x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item)) >> 4;
        x ^= x >> _bits;
        x ^= x >> (2 * _bits);
        return static_cast<size_t>(x) & _mask;
    }

    // The item's slot, or the empty slot that ends its probe run. The table is never full.
    size_t Probe(const T* item) const {
        size_t i = Home(item);
        while (_slots[i].item && _slots[i].item != item) i = (i + 1) & _mask;
        return i;
    }

    // The item's slot, made (with no place yet) when the item is new.
    size_t Insert(T* item) {
        if (_slots.empty()) [[unlikely]]
            Grow();
        size_t i = Probe(item);
        if (_slots[i].item) return i;
        if ((_known + 1) * 4 > _slots.size() * 3) {
            Grow();
            i = Probe(item);
        }
        _slots[i].item = item;
        ++_known;
        return i;
    }

    [[gnu::noinline]] void Grow() {
        std::vector<Slot> old = std::move(_slots);
        const size_t size = old.empty() ? 16 : old.size() * 2;
        _slots.assign(size, Slot{});
        _mask = size - 1;
        _bits = std::countr_zero(size);
        for (const Slot& s : old) {
            if (!s.item) continue;
            size_t i = Home(s.item);
            while (_slots[i].item) i = (i + 1) & _mask;
            _slots[i] = s;
        }
    }

    std::vector<Slot> _slots;
    size_t _known = 0;
    int _returned = 0;  // the rest of the known items are handed out
    size_t _mask = 0;
    int _bits = 0;
};

}  // namespace Orlemby::Pools
