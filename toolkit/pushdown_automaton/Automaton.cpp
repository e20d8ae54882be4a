/*
 * Builds the transition table of a state machine and turns it into the steps the machine follows.
 * The builder first gathers the states named by its collections, then lists each source's
 * transitions in order. The automaton compiles a state's list into flat steps that point into the
 * table's own objects, which is why it shares ownership of the table. The first step able to move
 * wins: a targeted move pushes the state being left onto the history, a return pops it.
 */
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
    // Null for any other stack, whose calls then go through the interface. _stack keeps the object
    // alive, and Reset below also drops whatever the caller had left in it.
    _ring = dynamic_cast<DropOutStack*>(_stack.get());
    Reset();
}

void Automaton::Reset() {
    SetCurrent(_initialState);
    _stack->Clear();
}

void Automaton::SetCurrent(IState* state) {
    _currentState = state;
    _current = KeptOrCompiled(state);
    NoteSlot();
}

const Automaton::Step* Automaton::FirstToTakeFrom(const Step* step, const Step* end) {
    // Handles the fourth step onwards, since FirstToTake tries the first three itself. Guards
    // after the accepted step are not run.
    for (; step != end; ++step)
        if (Moves(*step)) return step;
    return nullptr;
}

bool Automaton::MovesFurther(const Step& step) {
    if (step.kind == Kind::More) {
        if (!Transition::AllHold(step.rest, step.last)) return false;
        return step.hasTarget || HistoryCount() != 0;
    }
    if (!step.other->IsValid()) return false;
    IState* target = nullptr;
    const bool hasTarget = step.other->TryGetTarget(target);
    // The search stops at the first accepted step, so TakeOther finds this step's target here;
    // null means a return.
    _otherTarget = hasTarget ? target : nullptr;
    // A foreign transition that names no state never moves to nothing.
    return hasTarget ? target != nullptr : HistoryCount() != 0;
}

void Automaton::TakeOther() {
    IState* next;
    if (_otherTarget) {
        Push();
        next = _otherTarget;
    } else {
        next = _ring ? _ring->Pop() : _stack->Pop();
    }
    MoveTo(next, nullptr);
}

const Automaton::Kept* Automaton::Enter(IState* next, const Step* taken) {
    const Kept* entered = KeptOrCompiled(next);
    // _other is rewritten for the next state without a slot, so a step must not remember it. Kept
    // slots never move or change, so a pointer to one stays good.
    if (taken && entered != &_other) taken->targetKept = entered;
    return entered;
}

const Automaton::Kept* Automaton::KeptOrCompiled(IState* state) {
    for (size_t i = 0; i < _keptCount; ++i)
        if (_kept[i].state == state) return &_kept[i];
    TransitionList list;
    // Clears whatever a table may have left in the list, so that a state without transitions
    // compiles to zero steps.
    if (!_table->TryGetTransitions(state, list)) list = {};
    Kept& into = _keptCount < kKeptStates ? _kept[_keptCount] : _other;
    into.state = state;
    if (&into != &_other) ++_keptCount;
    // Steps in _other never remember a target: entering another state without a slot overwrites
    // them, and a remembered step would be written to after that.
    Compile(list, into, &into != &_other);
    return &into;
}

// The guard of a step whose list has none set, and the first of a foreign one. Made on first
// use, so that an automaton built during static initialisation finds it.
const Condition& Automaton::Holds() {
    static const Condition holds = [] { return true; };
    return holds;
}

void Automaton::Compile(TransitionList list, Kept& into, bool kept) {
    into.steps.clear();
    for (const auto& transition : list) {
        Step step;
        step.first = &Holds();
        if (const auto* own = dynamic_cast<const Transition*>(transition.get())) {
            // A transition's guards are fixed once it is made, and an empty one always holds:
            // the first set guard is called directly, any after it only when it holds.
            const Condition* guard = own->_conditions.data();
            // For guards {empty, A, empty, B}, first becomes A and rest points at B, giving
            // Kind::More. For {A, empty} nothing is left after A, so the kind is Target or Back.
            // Empty guards after rest are skipped by AllHold.
            const Condition* const last = guard + own->_conditions.size();
            while (guard != last && !*guard) ++guard;
            if (guard != last) step.first = guard++;
            while (guard != last && !*guard) ++guard;
            step.hasTarget = own->_hasTarget;
            step.target = own->_target;
            step.remembers = kept && own->_hasTarget;
            if (guard != last) {
                step.kind = Kind::More;
                step.rest = guard;
                step.last = last;
            } else {
                step.kind = own->_hasTarget ? Kind::Target : Kind::Back;
            }
        } else {
            step.kind = Kind::Other;
            step.other = transition.get();
        }
        into.steps.push_back(step);
    }
    into.count = into.steps.size();
}

bool Automaton::TryGetPreviousState(IState*& result) const {
    // Checked before Peek, which throws on an empty DropOutStack.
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
    // A view of the table's own vector, not a copy; it holds only while that vector is unchanged.
    transitions = it->second;
    return true;
}

std::shared_ptr<TransitionTable> TransitionTable::Builder::Build() {
    // This pass must finish before the next one: a collection whose sources are _allStates has to
    // see every state, including those named only as targets by later collections.
    for (const auto& collection : _collections) _allStates->merge(collection->States());
    std::shared_ptr<TransitionTable> table(new TransitionTable());
    for (const auto& collection : _collections)
        collection->ForEach([&](IState* source, const std::shared_ptr<ITransition>& transition) {
            // A state named by several collections gets their transitions in collection order, so
            // earlier collections take precedence.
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
    // Sources of a collection that was opened but never filled do not become known states through
    // it.
    if (_transitions.empty()) return {};
    StateSet states(_sources->begin(), _sources->end());
    // Excluded from this collection only; another one over all known states may still apply to
    // them.
    states.insert(_exclude->begin(), _exclude->end());
    states.insert(_targets.begin(), _targets.end());
    return states;
}

std::unique_ptr<Automaton> AutomatonBuilder::Build(IState* initialState) {
    return std::make_unique<Automaton>(initialState, _tableBuilder.Build(),
                                       std::make_shared<UnlimitedStack>());
}

// With capacity 2, moves A to B to C to D leave B and C in the history, so two returns lead to C
// and then B, and a third is not taken. With capacity 0 no return is ever taken.
std::unique_ptr<Automaton> AutomatonBuilder::Build(IState* initialState, int stackCapacity) {
    return std::make_unique<Automaton>(initialState, _tableBuilder.Build(),
                                       std::make_shared<DropOutStack>(stackCapacity));
}

}  // namespace Orlemby::PushdownAutomaton
