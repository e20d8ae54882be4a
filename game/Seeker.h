#pragma once
// The seeker of a match, player or AI: its state, the countdown that opens the match, and the
// class-wide handles the rest of the game reads (the active seeker and the state event).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/SeekerState.h"

class Seeker : public Engine::Component {
public:
    // The seeker that started a countdown last; empty once it stops or is destroyed. Class-wide,
    // so it outlives a scene reload.
    static Seeker* Active();
    // Raised by any seeker on each of its state changes, with the new state. Class-wide.
    static Engine::Sink<SeekerState> OnStaticStateChanged();

    // Raised on each state change of this seeker, before the class-wide event.
    Engine::Sink<> OnStateChanged() { return _onStateChanged; }
    // The scene's bindings: countdown started, seeking began, Stop() called.
    Engine::Sink<> OnStartCounting() { return _onStartCounting; }
    Engine::Sink<> OnStartSeeking() { return _onStartSeeking; }
    Engine::Sink<> OnStopSeeking() { return _onStopSeeking; }

    SeekerState State() const { return _state; }
    // Whole seconds the countdown still shows ("Starting in 3" gives 3); 0 when not counting.
    int SecondsLeft() const;
    // World forward of the forward reference (the own transform's when none is authored).
    Engine::Vector3 Forward() const;

    void StartCountdown();
    void Stop();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // Class-wide, so any seeker raises it; a stand-in seeker (as in tests) may too.
    static Engine::Event<SeekerState>& StaticStateChanged();

    void Frame() override;
    void Destroyed() override;

private:
    void SetState(SeekerState state);

    int _countdownSeconds = 3;
    Engine::Event<> _onStartCounting;
    Engine::Event<> _onStartSeeking;
    Engine::Event<> _onStopSeeking;
    Engine::Ref<Engine::Text> _countdownText;
    Engine::Ref<Engine::SceneObject> _messageContainer;
    Engine::Ref<Engine::Transform> _forwardReference;
    Engine::Event<> _onStateChanged;
    SeekerState _state = SeekerState::Idle;
    std::string _countdownFormat = "Starting in {0}";
    bool _counting = false;
    float _countdownSecondsPassed = 0;  // what remains of the countdown, despite the name
};
