#pragma once
// A state of a pushdown automaton. The automaton only holds states by address and compares
// them by identity; the caller owns them and keeps them alive as long as the automaton.

namespace Orlemby::PushdownAutomaton {

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEntry() = 0;
    virtual void OnExit() = 0;
    virtual void OnTick() = 0;
};

}  // namespace Orlemby::PushdownAutomaton
