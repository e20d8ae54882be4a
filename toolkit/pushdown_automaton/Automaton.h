#pragma once
// A finite-state machine with guarded transitions and a history stack. It advances only when
// its owner calls Tick(): at most one transition, then one OnTick of the current state.

#include <memory>

#include "engine/core/Event.h"
#include "toolkit/pushdown_automaton/IStateStack.h"
#include "toolkit/pushdown_automaton/ITransitionTable.h"

namespace Orlemby::PushdownAutomaton {

class Automaton {
public:
    // Throws std::invalid_argument for the first null argument, in order.
    Automaton(IState* initialState, std::shared_ptr<const ITransitionTable> transitionTable,
              std::shared_ptr<IStateStack> stack);
    Automaton(const Automaton&) = delete;
    Automaton& operator=(const Automaton&) = delete;

    // Raised while leaving a state (current still the old one) and after entering the new one
    // is decided (current already the new one, before its OnEntry).
    Engine::Event<>& OnTransitioning() { return _onTransitioning; }
    Engine::Event<>& OnTransitioned() { return _onTransitioned; }

    IState* InitialState() const { return _initialState; }
    IState* CurrentState() const { return _currentState; }

    // Back to the initial state with an empty history; no hook runs, no event is raised.
    void Reset();
    void Tick();
    // The top of the history, left in place; false with nullptr when the history is empty.
    bool TryGetPreviousState(IState*& result) const;

private:
    void SetCurrent(IState* state);

    Engine::Event<> _onTransitioning;
    Engine::Event<> _onTransitioned;
    IState* _initialState;
    IState* _currentState = nullptr;
    std::shared_ptr<const ITransitionTable> _table;
    std::shared_ptr<IStateStack> _stack;
    TransitionList _currentTransitions;  // looked up once per state change, not per tick
};

}  // namespace Orlemby::PushdownAutomaton
