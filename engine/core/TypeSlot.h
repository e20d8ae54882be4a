#pragma once
// A small number per type, dense from 0 within a family (a tag type): a table indexed by it finds
// a type's entry without comparing type names. A type's number is drawn once, on first use, and
// holds for the rest of the process.

#include <atomic>
#include <cstddef>

namespace Engine {

template <class Family>
class TypeSlot {
public:
    template <class T>
    static std::size_t Of() {
        static const std::size_t slot = Next();
        return slot;
    }

private:
    static std::size_t Next() {
        static std::atomic<std::size_t> next{0};
        return next.fetch_add(1);
    }
};

}  // namespace Engine
