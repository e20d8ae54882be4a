#pragma once
// A light state machine made of components on one scene object: a context derived from
// AEnumContext<Triggers> and one AEnumContextState<Triggers> per state. Edges are labelled
// with trigger values; SetTrigger moves along the edge of that label at once. The current
// state is ticked once per frame (or physics step) in the hook chosen by TickMode.
//
// A derived context returns its first state from InitialState() and declares its edges,
// typically in Created() after calling AEnumContext::Created().

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "toolkit/automaton/AEnumContextState.h"
#include "toolkit/enums/EnumNames.h"

namespace Orlemby::Automaton {

template <class Triggers>
class AEnumContext : public Engine::Component {
    static_assert(std::is_enum_v<Triggers>, "Triggers must be an enumeration");

public:
    using State = AEnumContextState<Triggers>;
    enum class TickMode { Frame = 0, PhysicsStep = 1, LateFrame = 2 };

    // Moves along the current state's edge of that label, else along the any-state edge;
    // with neither, logs an error and stays.
    void SetTrigger(Triggers trigger) {
        State* current = _currentState.Get();
        const Engine::Ref<State>* edge = nullptr;
        if (current)
            if (auto own = _statesTransitions.find(current); own != _statesTransitions.end())
                if (auto e = own->second.find(trigger); e != own->second.end()) edge = &e->second;
        if (!edge)
            if (auto any = _anyTransitions.find(trigger); any != _anyTransitions.end()) edge = &any->second;
        if (edge && *edge) {
            TransitTo(**edge);
            return;
        }
        Engine::Log::Error("There's no event " + Enums::EnumName(trigger) + " for " +
                               (current ? Engine::TypeNameOf(typeid(*current)) : std::string("no state")),
                           this);
    }

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_tickMode", _tickMode); }

protected:
    virtual State* InitialState() const = 0;
    State* CurrentState() const { return _currentState.Get(); }

    void Created() override { _currentState = InitialState(); }
    void Frame() override { TickIf(TickMode::Frame); }
    void PhysicsStep() override { TickIf(TickMode::PhysicsStep); }
    void LateFrame() override { TickIf(TickMode::LateFrame); }

    // A trigger labels at most one edge per state and one among the any-state edges; a second
    // throws std::runtime_error and the first stays.
    void AddEdge(State& from, State& to, Triggers trigger) {
        auto& edges = _statesTransitions[&from];
        if (edges.contains(trigger)) ThrowException(trigger);
        edges.emplace(trigger, Engine::Ref<State>(to));
    }
    void AddEdge(State& to, Triggers trigger) {
        if (_anyTransitions.contains(trigger)) ThrowException(trigger);
        _anyTransitions.emplace(trigger, Engine::Ref<State>(to));
    }
    // The states are the components of those types on this scene object; a missing one throws
    // std::invalid_argument.
    template <class From, class To>
    void AddEdge(Triggers trigger) {
        AddEdge(Find<From>(), Find<To>(), trigger);
    }
    template <class To>
    void AddEdge(Triggers trigger) {
        AddEdge(Find<To>(), trigger);
    }

    TickMode _tickMode = TickMode::LateFrame;

private:
    // The new state's OnEntry still sees the old state as current.
    void TransitTo(State& nextState) {
        if (State* current = _currentState.Get()) current->OnExit();
        nextState.OnEntry();
        _currentState = &nextState;
    }

    [[noreturn]] static void ThrowException(Triggers trigger) {
        throw std::runtime_error(fmt::format("Event {0} already assigned.", Enums::EnumName(trigger)));
    }

    template <class S>
    S& Find() const {
        static_assert(std::is_base_of_v<State, S>, "an edge joins states of this context");
        S* state = GetComponent<S>();
        if (!state)
            throw std::invalid_argument("No state of type " + Engine::TypeNameOf(typeid(S)) + " on " +
                                        Name());
        return *state;
    }

    void TickIf(TickMode mode) {
        if (_tickMode != mode) return;
        if (State* current = _currentState.Get()) current->OnTick();
    }

    std::unordered_map<const State*, std::unordered_map<Triggers, Engine::Ref<State>>> _statesTransitions;
    std::unordered_map<Triggers, Engine::Ref<State>> _anyTransitions;
    Engine::Ref<State> _currentState;
};

}  // namespace Orlemby::Automaton
