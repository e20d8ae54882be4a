#pragma once
// The automaton's history of left states.

#include "toolkit/pushdown_automaton/IState.h"

namespace Orlemby::PushdownAutomaton {

class IStateStack {
public:
    virtual ~IStateStack() = default;
    virtual int Count() const = 0;
    virtual IState* Peek() const = 0;
    virtual IState* Pop() = 0;
    virtual void Push(IState* state) = 0;
    virtual void Clear() = 0;
};

}  // namespace Orlemby::PushdownAutomaton
