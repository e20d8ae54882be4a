#pragma once
// Which transitions leave a state, in the order they are tried.

#include <memory>
#include <span>

#include "toolkit/pushdown_automaton/ITransition.h"

namespace Orlemby::PushdownAutomaton {

using TransitionList = std::span<const std::shared_ptr<ITransition>>;

class ITransitionTable {
public:
    virtual ~ITransitionTable() = default;
    // False (and an empty list) when the state has no transitions. The list stays valid for
    // the table's lifetime: tables are fixed once built.
    virtual bool TryGetTransitions(const IState* source, TransitionList& transitions) const = 0;
};

}  // namespace Orlemby::PushdownAutomaton
