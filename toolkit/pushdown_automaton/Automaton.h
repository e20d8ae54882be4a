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
    // Inline, so that the guards of the current state are tried where the owner ticks; the
    // first steps are tried one by one (each with branches of its own, which predict much
    // better than one shared loop), the rest in a loop.
    [[gnu::always_inline]] void Tick() {
        IState* next = nullptr;
        const Step* steps = _currentSteps.data();
        const size_t count = _currentSteps.size();
        if ((count > 0 && Try(steps[0], next)) || (count > 1 && Try(steps[1], next)) ||
            (count > 2 && Try(steps[2], next)) || (count > 3 && TryFrom(3, next)))
            MoveTo(next);
        _currentState->OnTick();
    }
    // The top of the history, left in place; false with nullptr when the history is empty.
    bool TryGetPreviousState(IState*& result) const;

private:
    // One transition of the current state. The toolkit's own Transition is flattened into its
    // guards and target, so a tick walks one array instead of chasing each transition object.
    struct Step {
        const Condition* one = nullptr;    // the only guard that is set, called directly
        const Condition* first = nullptr;  // otherwise all of them (none: the step always holds)
        const Condition* last = nullptr;
        IState* target = nullptr;
        bool hasTarget = false;
        const ITransition* other = nullptr;  // any other ITransition, asked through its interface
        // The target's own steps, once looked up, when both lists are kept for good.
        mutable std::span<const Step> targetSteps;
        mutable bool targetKnown = false;
    };

    // Whether the step moves the machine, and where to.
    [[gnu::always_inline]] bool Try(const Step& step, IState*& next) {
        IState* target = step.target;
        bool hasTarget = step.hasTarget;
        if (step.one) {
            if (!(*step.one)()) return false;
        } else if (!step.other) {
            if (!Transition::AllHold(step.first, step.last)) return false;
        } else {
            if (!step.other->IsValid()) return false;
            hasTarget = step.other->TryGetTarget(target);
        }
        if (hasTarget) {
            if (!target) return false;  // a foreign transition without a state: never move to nothing
            if (_ring)
                _ring->Push(_currentState);
            else
                _stack->Push(_currentState);
            next = target;
            _taken = step.other ? nullptr : &step;
            return true;
        }
        // Back to the previous state; with no history the next step is tried.
        if (_ring ? _ring->Count() == 0 : _stack->Count() == 0) return false;
        next = _ring ? _ring->Pop() : _stack->Pop();
        _taken = nullptr;
        return true;
    }
    bool TryFrom(size_t first, IState*& next);
    // Inline for the usual move along a kept step whose target is known; the rest (a first move
    // along a step, a return to the previous state, a list not kept) looks the target up.
    [[gnu::always_inline]] void MoveTo(IState* next) {
        _currentState->OnExit();
        if (!_onTransitioning.Empty()) _onTransitioning();
        const Step* taken = _currentKept ? _taken : nullptr;
        if (taken) {
            // Left along one of our kept steps: its steps are at hand for a return to it.
            _pushedState = _currentState;
            _pushedSteps = _currentSteps;
        }
        if (taken && taken->targetKnown) {
            _currentState = next;
            _currentSteps = taken->targetSteps;
        } else if (!taken && next == _pushedState) {
            _currentState = next;
            _currentSteps = _pushedSteps;
            _currentKept = true;
        } else {
            Enter(next, taken);
        }
        if (!_onTransitioned.Empty()) _onTransitioned();
        _currentState->OnEntry();
    }
    void Enter(IState* next, const Step* taken);
    void SetCurrent(IState* state);
    std::span<const Step> StepsOf(const IState* state) {
        for (const auto& [known, steps] : _knownSteps)
            if (known == state) {
                _currentKept = true;
                return steps;
            }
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
    bool _currentKept = false;      // whether _currentSteps are kept ones (never rebuilt)
    const Step* _taken = nullptr;   // the step a Try took to a target, if it is our own kind
    // The state last left along a kept step, and its kept steps (a return usually lands there);
    // a kept list never changes, so the pair stays true whatever happens to the history.
    const IState* _pushedState = nullptr;
    std::span<const Step> _pushedSteps;
};

}  // namespace Orlemby::PushdownAutomaton
