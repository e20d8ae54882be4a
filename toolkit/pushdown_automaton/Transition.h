#pragma once
// A transition guarded by an ordered list of conditions, all of which must hold. Guards run in
// order and stop at the first that fails; an empty guard counts as satisfied.

#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/pushdown_automaton/ITransition.h"

namespace Orlemby::PushdownAutomaton {

template <class... Gs>
concept Conditions = (std::constructible_from<Condition, Gs> && ...);

class Transition final : public ITransition {
public:
    template <class... Gs>
    requires Conditions<Gs...> Transition(IState& target, Condition guard, Gs&&... guards)
        : _hasTarget(true),
          _target(&target),
          _conditions(Gather(std::move(guard), std::forward<Gs>(guards)...)) {}

    template <class... Gs>
    requires Conditions<Gs...> Transition(std::string description, IState& target, Condition guard,
                                          Gs&&... guards)
        : _description(std::move(description)),
          _hasTarget(true),
          _target(&target),
          _conditions(Gather(std::move(guard), std::forward<Gs>(guards)...)) {}

    // Without a target: a return to the previous state.
    template <class... Gs>
    requires Conditions<Gs...>
    explicit Transition(Condition guard, Gs&&... guards)
        : _conditions(Gather(std::move(guard), std::forward<Gs>(guards)...)) {}

    template <class... Gs>
    requires Conditions<Gs...> Transition(std::string description, Condition guard, Gs&&... guards)
        : _description(std::move(description)),
          _conditions(Gather(std::move(guard), std::forward<Gs>(guards)...)) {}

    const std::string& Description() const { return _description; }

    bool IsValid() const override {
        return AllHold(_conditions.data(), _conditions.data() + _conditions.size());
    }

    bool TryGetTarget(IState*& result) const override {
        result = _hasTarget ? _target : nullptr;
        return _hasTarget;
    }

private:
    friend class Automaton;  // reads the guards in place, without a call per transition

    static bool AllHold(const Condition* first, const Condition* last) {
        for (; first != last; ++first)
            if (*first && !(*first)()) return false;
        return true;
    }

    template <class... Gs>
    static std::vector<Condition> Gather(Condition first, Gs&&... rest) {
        std::vector<Condition> list;
        list.reserve(1 + sizeof...(rest));
        list.push_back(std::move(first));
        (list.emplace_back(std::forward<Gs>(rest)), ...);
        return list;
    }

    std::string _description = "No description";
    bool _hasTarget = false;
    IState* _target = nullptr;
    std::vector<Condition> _conditions;
};

}  // namespace Orlemby::PushdownAutomaton
