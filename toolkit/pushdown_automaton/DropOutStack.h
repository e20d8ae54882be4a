#pragma once
// A bounded history: a ring buffer that forgets its oldest entry when a push finds it full.

#include <vector>

#include "toolkit/pushdown_automaton/IStateStack.h"

namespace Orlemby::PushdownAutomaton {

class DropOutStack final : public IStateStack {
public:
    // A negative size counts as 0: such a stack remembers nothing.
    explicit DropOutStack(int maxSize);

    int Count() const override { return _count; }
    int Capacity() const { return static_cast<int>(_states.size()); }
    // Both throw std::runtime_error on an empty stack.
    IState* Peek() const override;
    IState* Pop() override;
    void Push(IState* state) override;
    void Clear() override;

private:
    int _count = 0;
    std::vector<IState*> _states;
    int _topIndex = 0;  // the slot the next push writes
};

}  // namespace Orlemby::PushdownAutomaton
