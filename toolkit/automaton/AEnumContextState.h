#pragma once
// A state of an enum-triggered machine: a component on the same scene object as its context.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orlemby::Automaton {

template <class Triggers>
class AEnumContext;

template <class Triggers>
class AEnumContextState : public Engine::Component {
    static_assert(std::is_enum_v<Triggers>, "Triggers must be an enumeration");

public:
    virtual void OnEntry() {}
    virtual void OnExit() {}
    virtual void OnTick() {}

protected:
    // Fires a trigger on the context of this scene object; throws std::runtime_error when there
    // is none.
    void SetTrigger(Triggers trigger);

private:
    Engine::Ref<AEnumContext<Triggers>> _context;
};

}  // namespace Orlemby::Automaton

#include "toolkit/automaton/AEnumContext.h"

namespace Orlemby::Automaton {

template <class Triggers>
void AEnumContextState<Triggers>::SetTrigger(Triggers trigger) {
    if (!_context) _context = GetComponent<AEnumContext<Triggers>>();
    if (!_context)
        throw std::runtime_error("Can't find a context of type " +
                                 Engine::TypeNameOf(typeid(AEnumContext<Triggers>)));
    _context->SetTrigger(trigger);
}

}  // namespace Orlemby::Automaton
