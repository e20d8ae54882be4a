#pragma once
// Pools any object type with a caller-given factory. Waiting items are handed out oldest
// returned first, whoever made them. A factory that makes values lets the pool keep its items
// in its own slabs, which makes Get and Return cheapest. Misuse never throws: null, repeated
// and foreign returns are logged as warnings when displayWarnings is set, and handled the same
// either way. Nothing is ever destroyed by the pool while it lives.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "toolkit/pools/FifoRing.h"
#include "toolkit/pools/IObjectPool.h"

namespace Orlemby::Pools {

template <class T>
class ObjectPool : public IObjectPool<T> {
public:
    // The pool owns what this factory makes, and frees it with the pool.
    using Factory = std::function<std::unique_ptr<T>()>;
    // The pool makes each item from this value in its own storage, and destroys it with the pool.
    using ValueFactory = std::function<T()>;
    // What this factory makes belongs to someone else (a scene, say).
    using BorrowingFactory = std::function<T*()>;
    // Tells whether a waiting item has gone away meanwhile; gone items are dropped, not handed out.
    using GoneTest = std::function<bool(const T*)>;

    ObjectPool(Factory factory, bool displayWarnings)
        : _constructor([this, f = std::move(factory)]() -> T* {
              std::unique_ptr<T> made = f ? f() : nullptr;
              if (!made) return nullptr;
              _owned.push_back(std::move(made));
              return _owned.back().get();
          }),
          _displayWarnings(displayWarnings) {}

    ObjectPool(ValueFactory factory, bool displayWarnings)
        : _constructor([this, f = std::move(factory)]() -> T* { return f ? _slabs.Make(f) : nullptr; }),
          _displayWarnings(displayWarnings),
          _makesInPlace(true) {}

    ObjectPool(BorrowingFactory factory, bool displayWarnings, GoneTest isGone = {})
        : _constructor(std::move(factory)), _displayWarnings(displayWarnings), _isGone(std::move(isGone)) {}

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    Engine::Sink<T*> OnPooled() override { return _onPooled; }
    Engine::Sink<T*> OnReturned() override { return _onReturned; }
    PoolItems<T> Pooled() const override { return PoolItems<T>(_items, _slabs, Place::HandedOut); }
    PoolItems<T> Returned() const override { return PoolItems<T>(_items, _slabs, Place::Returned); }

    // Throws std::runtime_error when the factory makes nothing; the factory's own errors pass through.
    T* Get() override {
        if (!_slabs.turns.Empty()) {
            T* item = _slabs.turns.Pop();
            if (!item) [[unlikely]]
                return TakeForeign();
            PoolSlabs<T>::PlaceOfMade(item) = Place::HandedOut;
            if (!_onPooled.Empty()) [[unlikely]]
                Raise(_onPooled, item);
            return item;
        }
        while (!_poolable.Empty()) {
            const Waiting next = _poolable.Pop();
            if (_isGone && _isGone(next.item)) [[unlikely]] {
                _items.Forget(next.item);
                continue;
            }
            _items.HandOut(next.item, next.slot);
            if (!_onPooled.Empty()) [[unlikely]]
                Raise(_onPooled, next.item);
            return next.item;
        }
        return Make();
    }

    using IObjectPool<T>::Return;

    void Return(T* item) override {
        if (!item) [[unlikely]] {
            Warn("Returning a null object.");
            return;
        }
        if (Place* place = _slabs.PlaceOf(item)) [[likely]] {
            if (*place == Place::Returned) [[unlikely]] {
                Warn("Object already returned.");
                return;
            }
            *place = Place::Returned;
            _slabs.turns.Push(item);  // room for every item made was reserved when it was made
            if (!_onReturned.Empty()) [[unlikely]]
                Raise(_onReturned, item);
            return;
        }
        ReturnForeign(item);
    }

    void Return(std::span<T* const> items) override {
        for (T* item : items) Return(item);
    }

    void ReturnAllPooled() override { this->Return(Pooled()); }

private:
    using Waiting = PoolWaiting<T>;

    // An item this pool did not make in its slabs: one its factory made, or a foreign one.
    void ReturnForeign(T* item) {
        // A pool that makes its own items keeps a foreign one's turn among theirs with a null
        // entry; its room comes first, so that a failure to make it leaves nothing changed.
        if (_makesInPlace) ReserveTurn();
        _poolable.Reserve(_poolable.Size() + 1);
        const auto [was, slot] = _items.TakeBack(item);
        if (was == Place::Returned) [[unlikely]] {
            Warn("Object already returned.");
            return;
        }
        _poolable.Push({item, slot});
        if (_makesInPlace) {
            _slabs.turns.Push(nullptr);
            ++_slabs.foreignTurns;
        }
        if (was != Place::HandedOut) [[unlikely]]
            Warn("Returned item wasn't generated by this pool.");
        if (!_onReturned.Empty()) [[unlikely]]
            Raise(_onReturned, item);
    }

    // Room in the queue for one more turn than the items made and the foreign turns: each
    // waits at most once.
    void ReserveTurn() { _slabs.turns.Reserve(_slabs.Made() + _slabs.foreignTurns + 1); }

    [[gnu::noinline]] T* TakeForeign() {
        --_slabs.foreignTurns;
        const Waiting next = _poolable.Pop();
        _items.HandOut(next.item, next.slot);
        if (!_onPooled.Empty()) Raise(_onPooled, next.item);
        return next.item;
    }

    // An empty queue: a new item from the factory.
    [[gnu::noinline]] T* Make() {
        // Room for the new item's turn first, so that Return never has to make any.
        if (_makesInPlace) ReserveTurn();
        T* item = _constructor ? _constructor() : nullptr;
        if (!item) throw std::runtime_error("The pool's factory made no object.");
        if (!_makesInPlace) _items.Put(item, Place::HandedOut);
        if (!_onPooled.Empty()) Raise(_onPooled, item);
        return item;
    }

    // Out of line, so that Get and Return stay small enough to inline where they are called.
    [[gnu::noinline]] static void Raise(const Engine::Event<T*>& event, T* item) { event(item); }
    [[gnu::cold, gnu::noinline]] void Warn(const char* message) const {
        if (_displayWarnings) Engine::Log::Warning(message);
    }

    // Every item the pool knows, handed out (Pooled) or waiting (Returned): those it made itself
    // in _slabs, the others in _items. The waiting ones of _items are queued in the order of
    // their return in _poolable. A pool that makes its own items queues all its waiting ones,
    // in the order of their return, in _slabs.turns, where a null entry is a foreign item's
    // turn: the next of _poolable.
    PoolSlabs<T> _slabs;
    PoolLedger<T> _items;
    FifoRing<Waiting> _poolable;

    Engine::Event<T*> _onPooled;
    Engine::Event<T*> _onReturned;
    std::vector<std::unique_ptr<T>> _owned;
    BorrowingFactory _constructor;
    bool _displayWarnings;
    bool _makesInPlace = false;
    GoneTest _isGone;
};

}  // namespace Orlemby::Pools
