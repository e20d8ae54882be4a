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
    // Inline, so that the guards of the current state are tried where the owner ticks, by a
    // copy of that code of its own for each of the first states met (see Kept); the move
    // itself is made by code shared by all states.
    [[gnu::always_inline]] void Tick() {
        static_assert(kTickCopies == 4, "one case per copy");
        const Step* step;
        switch (_slot) {
            case 0:
                step = FirstToTake<0>();
                break;
            case 1:
                step = FirstToTake<1>();
                break;
            case 2:
                step = FirstToTake<2>();
                break;
            case 3:
                step = FirstToTake<3>();
                break;
            default:
                step = FirstToTake<kTickCopies>();
                break;
        }
        if (step) Take(*step);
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
    // theirs for good, each in a slot of its own; the first few slots have a copy of the code
    // that tries the steps each, so that each of those states calls its guards from call sites
    // of its own, whose targets and outcomes the branch predictor learns state by state, as it
    // would in a hand-written switch. (With one copy shared by all states, a tick of a small
    // machine whose guards follow a pattern takes about a sixth longer.) The steps of any
    // further state are compiled again each time it becomes the current one.
    struct Kept {
        IState* state = nullptr;
        std::vector<Step> steps;
        size_t count = 0;  // steps.size(), read on every tick
        size_t slot = 0;
    };
    static constexpr size_t kKeptStates = 16;
    // Each copy costs code where the owner ticks; four cover the usual small machine.
    static constexpr size_t kTickCopies = 4;

    // The first step of the state kept in slot K that moves the machine, or nullptr (K ==
    // kTickCopies: of any other state). Each copy reads its steps at a place of its own, which
    // keeps the copies apart. The first steps are tried one by one, the rest in a loop.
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
        _slot = entered->slot;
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
    DropOutStack* _ring = nullptr;   // the usual bounded history, called without a virtual hop
    size_t _slot = kKeptStates;      // the current state's slot among the kept ones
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
