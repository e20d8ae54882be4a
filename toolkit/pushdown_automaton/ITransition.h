#pragma once
// A guarded move out of a state: to a fixed target, or back to the state on top of the history.

#include <functional>

#include "toolkit/pushdown_automaton/IState.h"

namespace Orlemby::PushdownAutomaton {

// A guard; an empty one counts as satisfied.
using Condition = std::function<bool()>;

class ITransition {
public:
    virtual ~ITransition() = default;
    virtual bool IsValid() const = 0;
    // True with the target for a targeted transition; false with nullptr for a return to the
    // previous state.
    virtual bool TryGetTarget(IState*& result) const = 0;
};

}  // namespace Orlemby::PushdownAutomaton
