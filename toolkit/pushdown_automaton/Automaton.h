#pragma once
// A finite-state machine with guarded transitions and a history stack. It advances only when
// its owner calls Tick(): at most one transition, then one OnTick of the current state.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "toolkit/pushdown_automaton/DropOutStack.h"
#include "toolkit/pushdown_automaton/IStateStack.h"
#include "toolkit/pushdown_automaton/ITransitionTable.h"
#include "toolkit/pushdown_automaton/Transition.h"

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
    Engine::Sink<> OnTransitioning() { return _onTransitioning; }
    Engine::Sink<> OnTransitioned() { return _onTransitioned; }

    IState* InitialState() const { return _initialState; }
    IState* CurrentState() const { return _currentState; }

    // Back to the initial state with an empty history; no hook runs, no event is raised.
    void Reset();
    void Tick();
    // The top of the history, left in place; false with nullptr when the history is empty.
    bool TryGetPreviousState(IState*& result) const;

private:
    // One transition of the current state. The toolkit's own Transition is flattened into its
    // guards and target, so a tick walks one array instead of chasing each transition object.
    struct Step {
        const Condition* first = nullptr;
        const Condition* last = nullptr;
        IState* target = nullptr;
        bool hasTarget = false;
        const ITransition* other = nullptr;  // any other ITransition, asked through its interface
    };

    void SetCurrent(IState* state);
    std::span<const Step> StepsOf(const IState* state) {
        for (const auto& [known, steps] : _knownSteps)
            if (known == state) return steps;
        return LookUpSteps(state);
    }
    std::span<const Step> LookUpSteps(const IState* state);
    static void Compile(TransitionList list, std::vector<Step>& steps);

    Engine::Event<> _onTransitioning;
    Engine::Event<> _onTransitioned;
    IState* _initialState;
    IState* _currentState = nullptr;
    std::shared_ptr<const ITransitionTable> _table;
    std::shared_ptr<IStateStack> _stack;
    DropOutStack* _ring = nullptr;  // the usual bounded history, called without a virtual hop
    std::span<const Step> _currentSteps;
    // The table is fixed once built, so the lists of the first few states met are kept at hand:
    // a short linear search beats a hash look-up on every state change.
    std::vector<std::pair<const IState*, std::vector<Step>>> _knownSteps;
    std::vector<Step> _otherSteps;  // the current state's, when it is not among the kept ones
};

}  // namespace Orlemby::PushdownAutomaton
