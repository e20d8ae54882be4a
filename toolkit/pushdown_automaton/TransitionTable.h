#pragma once
// The frozen transitions of every state, made only by TransitionTable::Builder.

#include <concepts>
#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/pushdown_automaton/ITransitionTable.h"
#include "toolkit/pushdown_automaton/TransitionCollection.h"

namespace Orlemby::PushdownAutomaton {

class TransitionTable final : public ITransitionTable {
public:
    class Builder;

    bool TryGetTransitions(const IState* source, TransitionList& transitions) const override;

private:
    TransitionTable() = default;
    std::unordered_map<const IState*, std::vector<std::shared_ptr<ITransition>>> _transitions;
};

// Collections are tried in the order they were opened, From and FromAny alike; there is no
// other priority.
class TransitionTable::Builder {
public:
    Builder() : _allStates(std::make_shared<StateSet>()) {}
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    template <class... S>
    requires(std::derived_from<S, IState>&&...) TransitionCollection& From(IState& source, S&... sources) {
        auto set = std::make_shared<StateSet>(StateSet{&source, static_cast<IState*>(&sources)...});
        return Open(std::make_unique<TransitionCollection>(std::move(set)));
    }

    // Every state known at build time (named as a source, exclusion or target by a collection
    // that holds a transition), except the ones listed.
    template <class... S>
    requires(std::derived_from<S, IState>&&...) TransitionCollection& FromAny(S&... except) {
        auto exclude = std::make_shared<StateSet>(StateSet{static_cast<IState*>(&except)...});
        return Open(std::make_unique<TransitionCollection>(_allStates, std::move(exclude)));
    }

    // A new table from every collection opened so far.
    std::shared_ptr<TransitionTable> Build();

private:
    TransitionCollection& Open(std::unique_ptr<TransitionCollection> collection) {
        _collections.push_back(std::move(collection));
        return *_collections.back();
    }

    std::vector<std::unique_ptr<TransitionCollection>> _collections;
    std::shared_ptr<StateSet> _allStates;
};

}  // namespace Orlemby::PushdownAutomaton
