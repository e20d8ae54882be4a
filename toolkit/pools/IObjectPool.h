#pragma once
// A pool that hands out items (Get) and takes them back (Return) instead of creating and
// destroying them. Items are compared by identity.

#include <concepts>
#include <ranges>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "toolkit/pools/PoolItems.h"

namespace Orlemby::Pools {

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;

    // Raised with the item when it is handed out / taken back.
    virtual Engine::Sink<T*> OnPooled() = 0;
    virtual Engine::Sink<T*> OnReturned() = 0;
    // Live views: handed out and not yet returned / waiting in the pool.
    virtual PoolItems<T> Pooled() const = 0;
    virtual PoolItems<T> Returned() const = 0;

    virtual T* Get() = 0;
    virtual void Return(T* item) = 0;
    // Returns each item in order, as Return(item) does.
    virtual void Return(std::span<T* const> items) = 0;
    virtual void ReturnAllPooled() = 0;

    // Any other sequence (the pool's own Pooled view among them) is read into a snapshot first.
    template <std::ranges::input_range R>
    requires(!std::convertible_to<const R&, std::span<T* const>> &&
             std::convertible_to<std::ranges::range_value_t<R>, T*>) void Return(const R& items) {
        const std::vector<T*> snapshot(std::ranges::begin(items), std::ranges::end(items));
        Return(std::span<T* const>(snapshot));
    }
};

}  // namespace Orlemby::Pools
