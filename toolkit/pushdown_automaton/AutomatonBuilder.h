#pragma once
// Assembles an automaton: From / FromAny open transition collections, To / ToPrevious fill
// them, Build freezes them into a table.
//
//     AutomatonBuilder builder;
//     builder.From(idle).To(walk, [&] { return speed > 0; });
//     builder.FromAny(idle).ToPrevious([&] { return cancelled; });
//     auto automaton = builder.Build(&idle);

#include <memory>

#include "toolkit/pushdown_automaton/Automaton.h"
#include "toolkit/pushdown_automaton/TransitionTable.h"

namespace Orlemby::PushdownAutomaton {

class AutomatonBuilder {
public:
    template <class... S>
    requires(std::derived_from<S, IState>&&...) TransitionCollection& From(IState& source, S&... sources) {
        return _tableBuilder.From(source, sources...);
    }
    template <class... S>
    requires(std::derived_from<S, IState>&&...) TransitionCollection& FromAny(S&... except) {
        return _tableBuilder.FromAny(except...);
    }

    // With an unlimited history.
    std::unique_ptr<Automaton> Build(IState* initialState);
    // With a history of at most stackCapacity states (a negative capacity counts as 0).
    std::unique_ptr<Automaton> Build(IState* initialState, int stackCapacity);

private:
    TransitionTable::Builder _tableBuilder;
};

}  // namespace Orlemby::PushdownAutomaton
