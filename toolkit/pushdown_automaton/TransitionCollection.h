#pragma once
// A set of source states (minus an exclusion set) that share one ordered list of transitions.

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "toolkit/pushdown_automaton/Transition.h"

namespace Orlemby::PushdownAutomaton {

using StateSet = std::unordered_set<IState*>;

class TransitionCollection {
public:
    // The sets are shared, not copied: a collection over "any state" reads the builder's live
    // set of known states. A null set throws std::invalid_argument.
    explicit TransitionCollection(std::shared_ptr<const StateSet> sources);
    TransitionCollection(std::shared_ptr<const StateSet> sources, std::shared_ptr<const StateSet> exclude);

    template <class... Gs>
    requires Conditions<Gs...> TransitionCollection& To(IState& target, Condition guard, Gs&&... guards) {
        _targets.insert(&target);
        return Add(std::make_shared<Transition>(target, std::move(guard), std::forward<Gs>(guards)...));
    }
    template <class... Gs>
    requires Conditions<Gs...> TransitionCollection& To(std::string transitionName, IState& target,
                                                        Condition guard, Gs&&... guards) {
        _targets.insert(&target);
        return Add(std::make_shared<Transition>(std::move(transitionName), target, std::move(guard),
                                                std::forward<Gs>(guards)...));
    }
    template <class... Gs>
    requires Conditions<Gs...> TransitionCollection& ToPrevious(Condition guard, Gs&&... guards) {
        return Add(std::make_shared<Transition>(std::move(guard), std::forward<Gs>(guards)...));
    }
    template <class... Gs>
    requires Conditions<Gs...> TransitionCollection& ToPrevious(std::string transitionName, Condition guard,
                                                                Gs&&... guards) {
        return Add(std::make_shared<Transition>(std::move(transitionName), std::move(guard),
                                                std::forward<Gs>(guards)...));
    }

    // Sources, exclusions and targets together; empty while the collection has no transition.
    StateSet States() const;

    // Calls f(source, transition) for every source that is not excluded, with each transition
    // in the order it was added.
    template <class F>
    void ForEach(F&& f) const {
        for (IState* source : *_sources) {
            if (_exclude->contains(source)) continue;
            for (const auto& t : _transitions) f(source, t);
        }
    }

private:
    TransitionCollection& Add(std::shared_ptr<ITransition> transition) {
        _transitions.push_back(std::move(transition));
        return *this;
    }

    std::vector<std::shared_ptr<ITransition>> _transitions;
    StateSet _targets;
    std::shared_ptr<const StateSet> _exclude;
    std::shared_ptr<const StateSet> _sources;
};

}  // namespace Orlemby::PushdownAutomaton
