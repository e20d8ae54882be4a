#pragma once
// Storage of a pool that makes its own items: slabs of cells that never move, each cell an item
// followed by one byte, its place: handed out or waiting. Whether a pointer is one of these
// items is decided by address alone, against the slab that answered last and then the others,
// so a foreign pointer is never read through, and a pointer into a slab that is not the start of
// a made item (inside one, or misaligned) is foreign. The pool's queue of waiting items is kept
// here too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/pools/FifoRing.h"

namespace Orlemby::Pools {

// Where a pool holds an item: handed out or waiting (Returned).
enum class Place : uint8_t { None, HandedOut, Returned };

template <class T>
class PoolItems;

template <class T>
class PoolSlabs {
public:
    PoolSlabs() = default;
    PoolSlabs(const PoolSlabs&) = delete;
    PoolSlabs& operator=(const PoolSlabs&) = delete;
    // The items go with the pool, oldest first.
    ~PoolSlabs() {
        for (Slab& slab : _slabs)
            for (size_t i = 0; i < slab.made; ++i) std::destroy_at(ItemOf(&slab.cells[i]));
    }

    // The place of p when p is an item made here; null otherwise.
    Place* PlaceOf(const T* p) const {
        if (_hitBase == 0) return nullptr;  // no slab yet: a pool whose factory makes pointers
        if (CellIndex(reinterpret_cast<uintptr_t>(p) - _hitBase) < _hitMade) [[likely]]
            return &PlaceOfMade(const_cast<T*>(p));
        return Search(reinterpret_cast<uintptr_t>(p));
    }

    // The place of an item known to be made here.
    static Place& PlaceOfMade(T* item) {
        return std::launder(reinterpret_cast<Cell*>(reinterpret_cast<std::byte*>(item)))->place;
    }

    // How many items were made here.
    size_t Made() const { return _made; }

    // How many of them are in a place.
    int CountOf(Place place) const {
        const int waiting = static_cast<int>(turns.Size()) - foreignTurns;
        switch (place) {
            case Place::HandedOut:
                return static_cast<int>(_made) - waiting;
            case Place::Returned:
                return waiting;
            default:
                return 0;
        }
    }

    // The pool's queue of waiting items, in the order of their return: those made here, and
    // null entries that hold the turns of its other waiting items, foreignTurns of them. The
    // pool keeps room in it for every item made and every such turn, and moves items through
    // it; it is kept here so that the pool's views count what waits.
    FifoRing<T*> turns;
    int foreignTurns = 0;

    // Makes an item from factory() in the next free cell, handed out. When the factory or T's
    // constructor throws, nothing is counted and the cell stays free for the next one.
    template <class Factory>
    T* Make(Factory& factory) {
        if (_slabs.empty() || _slabs.back().made == _slabs.back().capacity) AddSlab();
        Slab& slab = _slabs.back();
        Cell* cell = &slab.cells[slab.made];
        T* item = ::new (static_cast<void*>(cell->item)) T(factory());
        cell->place = Place::HandedOut;
        ++slab.made;
        ++_made;
        HitLast();
        return item;
    }

private:
    friend class PoolItems<T>;

    struct Cell {
        alignas(T) std::byte item[sizeof(T)];
        Place place;
    };
    struct Slab {
        std::unique_ptr<Cell[]> cells;
        size_t capacity = 0;
        size_t made = 0;
        uintptr_t Base() const { return reinterpret_cast<uintptr_t>(cells.get()); }
    };

    // Slabs double from kFirstCells up to about kMaxSlabBytes each (at least one cell).
    static constexpr size_t kFirstCells = 32;
    static constexpr size_t kMaxSlabBytes = size_t{256} << 10;

    // The index of the cell that starts at a byte offset from a slab's base; for an offset that
    // is no whole number of cells (or is below the base, where it wraps round), a number beyond
    // any slab's count. Plain division: an exact division by the inverse of the cell size's odd
    // factor and a rotation bought 12 % on bench_pools (pool/free_list 2.11 with it, 2.36
    // without), too little for the arithmetic it takes.
    static uint64_t CellIndex(uintptr_t offset) {
        return offset % sizeof(Cell) == 0 ? offset / sizeof(Cell) : UINT64_MAX;
    }

    static T* ItemOf(Cell* cell) { return std::launder(reinterpret_cast<T*>(cell->item)); }
    static T* ItemOf(const Cell* cell) { return ItemOf(const_cast<Cell*>(cell)); }

    [[gnu::noinline]] Place* Search(uintptr_t p) const {
        // The last slab whose base is at or below p is the only one that may hold it.
        auto it = std::upper_bound(_byAddress.begin(), _byAddress.end(), p,
                                   [this](uintptr_t q, size_t slab) { return q < _slabs[slab].Base(); });
        if (it == _byAddress.begin()) return nullptr;
        const Slab& slab = _slabs[*(it - 1)];
        const uint64_t cell = CellIndex(p - slab.Base());
        if (cell >= slab.made) return nullptr;
        _hitBase = slab.Base();
        _hitMade = slab.made;
        return &slab.cells[cell].place;
    }

    [[gnu::noinline]] void AddSlab() {
        const size_t most = std::max<size_t>(1, kMaxSlabBytes / sizeof(Cell));
        const size_t capacity =
            _slabs.empty() ? std::min(kFirstCells, most) : std::min(_slabs.back().capacity * 2, most);
        // Room in both lists first, so that nothing is left half-added when an allocation fails.
        _slabs.reserve(_slabs.size() + 1);
        _byAddress.reserve(_byAddress.size() + 1);
        Slab slab;
        slab.cells.reset(new Cell[capacity]);
        slab.capacity = capacity;
        const uintptr_t base = slab.Base();
        _slabs.push_back(std::move(slab));
        const auto at = std::upper_bound(_byAddress.begin(), _byAddress.end(), base,
                                         [this](uintptr_t q, size_t s) { return q < _slabs[s].Base(); });
        _byAddress.insert(at, _slabs.size() - 1);
    }

    void HitLast() {
        _hitBase = _slabs.back().Base();
        _hitMade = _slabs.back().made;
    }

    std::vector<Slab> _slabs;        // in the order they were made
    std::vector<size_t> _byAddress;  // indices into _slabs, by base address
    size_t _made = 0;
    // The slab that answered last and how many items it holds; none until the first item.
    mutable uintptr_t _hitBase = 0;
    mutable uint64_t _hitMade = 0;
};

}  // namespace Orlemby::Pools
