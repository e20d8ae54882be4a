#pragma once
// First-in-first-out ring of values for the pools' hottest paths. Room is made ahead
// (Reserve), so Push checks nothing, and both ends are pointers, so each is one load and one
// store. One slot always stays free: the ring is empty when its ends meet.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace Orlemby::Pools {

template <class T>
class FifoRing {
public:
    bool Empty() const { return _head == _tail; }
    size_t Size() const {
        return static_cast<size_t>(_tail >= _head ? _tail - _head : (_end - _head) + (_tail - _begin));
    }
    // Room for `count` entries in all; throws only std::bad_alloc, leaving the ring as it was.
    void Reserve(size_t count) {
        if (count >= static_cast<size_t>(_end - _begin)) [[unlikely]]
            Grow(count);
    }
    // Only within the room reserved.
    void Push(const T& value) {
        T* tail = _tail;
        *tail = value;
        if (++tail == _end) tail = _begin;
        _tail = tail;
    }
    // Only when not empty.
    T Pop() {
        T* head = _head;
        T value = *head;
        if (++head == _end) head = _begin;
        _head = head;
        return value;
    }

private:
    [[gnu::noinline]] void Grow(size_t count) {
        const size_t capacity = std::max({size_t{16}, 2 * static_cast<size_t>(_end - _begin), count + 1});
        auto next = std::make_unique<T[]>(capacity);
        const size_t size = Size();
        for (size_t i = 0; i < size; ++i) next[i] = Pop();
        _buffer = std::move(next);
        _begin = _head = _buffer.get();
        _tail = _begin + size;
        _end = _begin + capacity;
    }

    std::unique_ptr<T[]> _buffer;
    T* _begin = nullptr;
    T* _end = nullptr;
    T* _head = nullptr;
    T* _tail = nullptr;
};

}  // namespace Orlemby::Pools
