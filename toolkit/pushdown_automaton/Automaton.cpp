#include "toolkit/pushdown_automaton/Automaton.h"

#include <stdexcept>

#include "toolkit/pushdown_automaton/AutomatonBuilder.h"
#include "toolkit/pushdown_automaton/DropOutStack.h"
#include "toolkit/pushdown_automaton/UnlimitedStack.h"

namespace Orlemby::PushdownAutomaton {

Automaton::Automaton(IState* initialState, std::shared_ptr<const ITransitionTable> transitionTable,
                     std::shared_ptr<IStateStack> stack)
    : _initialState(initialState), _table(std::move(transitionTable)), _stack(std::move(stack)) {
    if (!_initialState) throw std::invalid_argument("Invalid initialState reference.");
    if (!_table) throw std::invalid_argument("Invalid transitionTable reference.");
    if (!_stack) throw std::invalid_argument("Invalid stack reference.");
    _ring = dynamic_cast<DropOutStack*>(_stack.get());
    Reset();
}

void Automaton::Reset() {
    SetCurrent(_initialState);
    _stack->Clear();
}

void Automaton::SetCurrent(IState* state) {
    _currentState = state;
    _currentSteps = StepsOf(state);
}

std::span<const Automaton::Step> Automaton::LookUpSteps(const IState* state) {
    constexpr size_t kKeptStates = 16;
    TransitionList list;
    if (!_table->TryGetTransitions(state, list)) list = {};
    if (_knownSteps.size() < kKeptStates) {
        if (_knownSteps.empty()) _knownSteps.reserve(kKeptStates);
        auto& steps = _knownSteps.emplace_back(state, std::vector<Step>()).second;
        Compile(list, steps);
        _currentKept = true;
        return steps;
    }
    Compile(list, _otherSteps);
    _currentKept = false;
    return _otherSteps;
}

void Automaton::Compile(TransitionList list, std::vector<Step>& steps) {
    steps.clear();
    for (const auto& transition : list) {
        Step step;
        if (const auto* own = dynamic_cast<const Transition*>(transition.get())) {
            step.first = own->_conditions.data();
            step.last = own->_conditions.data() + own->_conditions.size();
            // A transition's guards are fixed once it is made: an empty one always holds, so a
            // list with one set guard is that guard alone.
            int set = 0;
            for (const Condition& guard : own->_conditions)
                if (guard) {
                    ++set;
                    step.one = &guard;
                }
            if (set != 1) step.one = nullptr;
            if (set == 0) step.first = step.last;
            step.hasTarget = own->_hasTarget;
            step.target = own->_target;
        } else {
            step.other = transition.get();
        }
        steps.push_back(step);
    }
}

bool Automaton::TryFrom(size_t first, IState*& next) {
    for (size_t i = first; i < _currentSteps.size(); ++i)
        if (Try(_currentSteps[i], next)) return true;
    return false;
}

// A step kept for good remembers where its target's steps are, which spares the look-up on
// every later move along it. (A step of the rebuilt list would not outlive SetCurrent.)
void Automaton::Enter(IState* next, const Step* taken) {
    SetCurrent(next);
    if (taken && _currentKept) {
        taken->targetSteps = _currentSteps;
        taken->targetKnown = true;
    }
}

bool Automaton::TryGetPreviousState(IState*& result) const {
    if (_stack->Count() <= 0) {
        result = nullptr;
        return false;
    }
    result = _stack->Peek();
    return true;
}

bool TransitionTable::TryGetTransitions(const IState* source, TransitionList& transitions) const {
    const auto it = _transitions.find(source);
    if (it == _transitions.end()) {
        transitions = {};
        return false;
    }
    transitions = it->second;
    return true;
}

std::shared_ptr<TransitionTable> TransitionTable::Builder::Build() {
    for (const auto& collection : _collections) _allStates->merge(collection->States());
    std::shared_ptr<TransitionTable> table(new TransitionTable());
    for (const auto& collection : _collections)
        collection->ForEach([&](IState* source, const std::shared_ptr<ITransition>& transition) {
            table->_transitions[source].push_back(transition);
        });
    return table;
}

TransitionCollection::TransitionCollection(std::shared_ptr<const StateSet> sources)
    : TransitionCollection(std::move(sources), std::make_shared<StateSet>()) {}

TransitionCollection::TransitionCollection(std::shared_ptr<const StateSet> sources,
                                           std::shared_ptr<const StateSet> exclude)
    : _exclude(std::move(exclude)), _sources(std::move(sources)) {
    if (!_sources) throw std::invalid_argument("sources");
    if (!_exclude) throw std::invalid_argument("exclude");
}

StateSet TransitionCollection::States() const {
    if (_transitions.empty()) return {};
    StateSet states(_sources->begin(), _sources->end());
    states.insert(_exclude->begin(), _exclude->end());
    states.insert(_targets.begin(), _targets.end());
    return states;
}

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState* initialState) {
    return std::make_unique<Automaton>(initialState, _tableBuilder.Build(),
                                       std::make_shared<UnlimitedStack>());
}

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState* initialState, int stackCapacity) {
    return std::make_unique<Automaton>(initialState, _tableBuilder.Build(),
                                       std::make_shared<DropOutStack>(stackCapacity));
}

}  // namespace Orlemby::PushdownAutomaton
