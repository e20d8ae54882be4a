#pragma once
// A bounded history: a ring buffer that forgets its oldest entry when a push finds it full.

#include <cstddef>
#include <vector>

#include "toolkit/pushdown_automaton/IStateStack.h"

namespace Orlemby::PushdownAutomaton {

class DropOutStack final : public IStateStack {
public:
    // A negative size counts as 0: such a stack remembers nothing.
    explicit DropOutStack(int maxSize);

    int Count() const override { return _count; }
    int Capacity() const { return _capacity; }
    // Both throw std::runtime_error on an empty stack.
    IState* Peek() const override {
        if (_count == 0) ThrowEmpty("Trying to peek but DropOutStack is empty.");
        return _states[static_cast<std::size_t>(Below(_topIndex))];
    }
    // Inline where the automaton calls them (through this class, not the interface).
    [[gnu::always_inline]] IState* Pop() override {
        if (_count == 0) ThrowEmpty("Trying to pop but DropOutStack is empty.");
        _topIndex = Below(_topIndex);
        --_count;
        return _states[static_cast<std::size_t>(_topIndex)];
    }
    // When full, the write lands on the oldest entry, which is lost.
    [[gnu::always_inline]] void Push(IState* state) override {
        const int c = Capacity();
        if (c == 0) return;
        _states[static_cast<std::size_t>(_topIndex)] = state;
        _topIndex = _topIndex + 1 == c ? 0 : _topIndex + 1;
        if (_count < c) ++_count;
    }
    void Clear() override {
        _count = 0;
        _topIndex = 0;
    }

private:
    [[noreturn]] static void ThrowEmpty(const char* message);

    // The slot before i, wrapping around; a compare instead of a division on every push and pop.
    int Below(int i) const { return i == 0 ? Capacity() - 1 : i - 1; }

    int _count = 0;
    std::vector<IState*> _states;
    int _capacity;      // _states' size, fixed at construction (read on every push and pop)
    int _topIndex = 0;  // the slot the next push writes
};

}  // namespace Orlemby::PushdownAutomaton
