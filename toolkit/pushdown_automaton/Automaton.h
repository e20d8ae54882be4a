#pragma once
// A finite-state machine with guarded transitions and a history stack. It advances only when
// its owner calls Tick(): at most one transition, then one OnTick of the current state.

#include <array>
#include <cstddef>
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
    // Inline, so that the guards of the current state are tried where the owner ticks (see the
    // per-state tick copies below); the move itself is made by code shared by all states.
    [[gnu::always_inline]] void Tick() {
        if (const Step* step = FirstToTakeOfCurrent()) Take(*step);
        _currentState->OnTick();
    }
    // The top of the history, left in place; false with nullptr when the history is empty.
    bool TryGetPreviousState(IState*& result) const;

private:
    struct Kept;

    // One transition of a state. The toolkit's own Transition is flattened into its guards and
    // target, so a tick walks one array instead of chasing each transition object. Every step
    // starts with one guard called directly; what else it takes is its kind.
    enum class Kind : unsigned char {
        Target,  // that guard alone, to a target
        Back,    // that guard alone, back to the previous state
        More,    // that guard and the rest of its list, to a target or back
        Other,   // any other ITransition, asked through its interface (its first guard: none)
    };
    struct Step {
        const Condition* first = nullptr;  // the first guard that is set (none set: one that holds)
        const Condition* rest = nullptr;   // Kind::More: the guards after it
        const Condition* last = nullptr;
        IState* target = nullptr;
        const ITransition* other = nullptr;
        // The target's kept steps, once looked up, when the step remembers them.
        mutable const Kept* targetKept = nullptr;
        Kind kind = Kind::Target;
        bool hasTarget = false;
        bool remembers = false;  // a kept list's step to a target, which fills targetKept
    };

    // The compiled steps of a state. The table is fixed once built, so the first states met keep
    // theirs for good, each in a slot of its own (its index in _kept); the steps of any further
    // state are compiled again each time it becomes the current one.
    struct Kept {
        IState* state = nullptr;
        std::vector<Step> steps;
        size_t count = 0;  // steps.size(), read on every tick
    };
    static constexpr size_t kKeptStates = 16;

    const Step* FirstToTakeFrom(const Step* step, const Step* end);

    // Whether the step's guards hold and it can move: a return needs a history to return to.
    [[gnu::always_inline]] bool Moves(const Step& step) {
        if (!(*step.first)()) return false;
        if (step.kind == Kind::Target) return true;
        if (step.kind == Kind::Back) return HistoryCount() != 0;
        return MovesFurther(step);
    }
    // Kind::More and Kind::Other; a foreign transition's target is kept for Take.
    bool MovesFurther(const Step& step);
    [[gnu::always_inline]] int HistoryCount() const { return _ring ? _ring->Count() : _stack->Count(); }

    // Moves along a step that Moves accepted: the history first, then the hooks and events.
    [[gnu::always_inline]] void Take(const Step& step) {
        if (step.kind == Kind::Other) return TakeOther();
        IState* next;
        if (step.hasTarget) {
            Push();
            next = step.target;
        } else {
            next = _ring ? _ring->Pop() : _stack->Pop();
        }
        MoveTo(next, step.remembers ? &step : nullptr);
    }
    void TakeOther();
    [[gnu::always_inline]] void Push() {
        if (_ring)
            _ring->Push(_currentState);
        else
            _stack->Push(_currentState);
    }

    // A kept step remembers where its target's steps are the first time it is taken, and a
    // state left along a kept step is noted for the return that usually follows; the rest (a
    // first move along a step, any other return, a state not kept) looks the target up.
    [[gnu::always_inline]] void MoveTo(IState* next, const Step* taken) {
        _currentState->OnExit();
        if (!_onTransitioning.Empty()) _onTransitioning();
        if (taken) _pushed = _current;
        const Kept* entered;
        if (taken && taken->targetKept)
            entered = taken->targetKept;
        else if (!taken && _pushed && _pushed->state == next)
            entered = _pushed;
        else
            entered = Enter(next, taken);
        _currentState = next;
        _current = entered;
        NoteSlot();
        if (!_onTransitioned.Empty()) _onTransitioned();
        _currentState->OnEntry();
    }
    const Kept* Enter(IState* next, const Step* taken);
    const Kept* KeptOrCompiled(IState* state);
    void SetCurrent(IState* state);
    static void Compile(TransitionList list, Kept& into, bool kept);
    static const Condition& Holds();

    Engine::Event<> _onTransitioning;
    Engine::Event<> _onTransitioned;
    IState* _initialState;
    IState* _currentState = nullptr;
    std::shared_ptr<const ITransitionTable> _table;
    std::shared_ptr<IStateStack> _stack;
    DropOutStack* _ring = nullptr;  // the usual bounded history, called without a virtual hop

    // ---- Per-state tick copies (the tuned path: all of it lies in this section) ----
    // The first kTickCopies kept states each try their steps through a copy of FirstToTake of
    // their own, so that each of them calls its guards from call sites of its own, whose targets
    // and outcomes the branch predictor learns state by state, as it would in a hand-written
    // switch; every other state shares the last copy. What it buys, bench_automaton's
    // automaton/erased_switch (release build, on one core): 1.21 with the copies, 1.50 with one
    // copy shared by all states, so the plain form takes 1.24 times as long (Periodic guards
    // 4.0 against 4.6 ns a tick, RandomInput 4.4 against 6.1 ns). The plain form is that one
    // copy: FirstToTake<kTickCopies>() alone, and no _slot.
    // PushdownAutomatonReferenceTest holds the machine to a plain one written in the test.
    // Each copy costs code where the owner ticks; four cover the usual small machine.
    static constexpr size_t kTickCopies = 4;

    [[gnu::always_inline]] const Step* FirstToTakeOfCurrent() {
        static_assert(kTickCopies == 4, "one case per copy");
        switch (_slot) {
            case 0:
                return FirstToTake<0>();
            case 1:
                return FirstToTake<1>();
            case 2:
                return FirstToTake<2>();
            case 3:
                return FirstToTake<3>();
            default:
                return FirstToTake<kTickCopies>();
        }
    }

    // The first step of the state kept in slot K that moves the machine, or nullptr (K ==
    // kTickCopies: of the current state, whichever it is). Each copy reads its steps at a place
    // of its own, which keeps the copies apart. The first steps are tried one by one, the rest
    // in a loop.
    template <size_t K>
    [[gnu::always_inline]] const Step* FirstToTake() {
        const Kept& current = K < kTickCopies ? _kept[K] : *_current;
        const Step* const step = current.steps.data();
        const size_t count = current.count;
        if (count == 0) return nullptr;
        if (Moves(step[0])) return step;
        if (count == 1) return nullptr;
        if (Moves(step[1])) return step + 1;
        if (count == 2) return nullptr;
        if (Moves(step[2])) return step + 2;
        return count == 3 ? nullptr : FirstToTakeFrom(step + 3, step + count);
    }

    // Picks the copy for the state whose steps _current now points at.
    void NoteSlot() {
        _slot = _current == &_other ? kKeptStates : static_cast<size_t>(_current - _kept.data());
    }
    // The current state's slot among the kept ones. (Beside the history: moved to the top of
    // the class, the Periodic ticks took 6 % longer.)
    size_t _slot = kKeptStates;
    // ---- end of the per-state tick copies ----

    const Kept* _current = nullptr;  // the current state's steps: kept ones or _other
    // The state last left along a kept step (a return usually lands there); kept steps never
    // change, so the note stays true whatever happens to the history.
    const Kept* _pushed = nullptr;
    IState* _otherTarget = nullptr;  // where the foreign transition MovesFurther accepted leads
    size_t _keptCount = 0;
    std::array<Kept, kKeptStates> _kept;
    Kept _other;  // the current state's, when it is not among the kept ones
};

}  // namespace Orlemby::PushdownAutomaton
