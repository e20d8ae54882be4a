#pragma once
// A history that grows without bound.

#include <vector>

#include "toolkit/pushdown_automaton/IStateStack.h"

namespace Orlemby::PushdownAutomaton {

class UnlimitedStack final : public IStateStack {
public:
    int Count() const override { return static_cast<int>(_states.size()); }
    // Both throw std::runtime_error("Stack empty.") on an empty stack.
    IState* Peek() const override;
    IState* Pop() override;
    void Push(IState* state) override { _states.push_back(state); }
    void Clear() override { _states.clear(); }

private:
    std::vector<IState*> _states;
};

}  // namespace Orlemby::PushdownAutomaton
