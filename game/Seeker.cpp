/*
 * Runs a countdown in Frame and reports state changes first through the seeker's own event, then
 * through the class-wide one. StartCountdown makes this seeker the active one, Frame takes it on
 * to Seeking, and Stop sets Idle and gives up the active place.
 */
#include "game/Seeker.h"

#include <fmt/format.h>

#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace {
// Class-wide: kept in the context, outside the scene, so a reload finds it as the last match left
// it.
struct ActiveSeeker {
    Engine::Ref<Seeker> seeker;
    Engine::Event<SeekerState> stateChanged;
};
Engine::Ref<Seeker>& ActiveRef() {
    return Engine::Context::Current().Get<ActiveSeeker>().seeker;
}
}  // namespace

Seeker* Seeker::Active() {
    return ActiveRef().Get();
}

Engine::Event<SeekerState>& Seeker::StaticStateChanged() {
    return Engine::Context::Current().Get<ActiveSeeker>().stateChanged;
}

Engine::Sink<SeekerState> Seeker::OnStaticStateChanged() {
    return StaticStateChanged();
}

Engine::Vector3 Seeker::Forward() const {
    if (const Engine::Transform* reference = _forwardReference.Get()) return reference->Forward();
    return GetTransform().Forward();
}

void Seeker::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_countdownSeconds", _countdownSeconds);
    v.Field("_countdownText", _countdownText);
    v.Field("_messageContainer", _messageContainer);
    v.Field("_forwardReference", _forwardReference);
}

int Seeker::SecondsLeft() const {
    // Rounded up, so 2.1 seconds left reads as 3.
    return _counting ? Engine::Math::CeilToInt(_countdownSecondsPassed) : 0;
}

void Seeker::StartCountdown() {
    ActiveRef().Reset(this);
    // Listeners here still find the previous state and remaining time; those of the state events
    // below find the new ones.
    _onStartCounting.Invoke();
    if (auto* container = _messageContainer.Get()) container->SetActive(true);
    _counting = true;
    _state = SeekerState::Counting;
    _countdownSecondsPassed = static_cast<float>(_countdownSeconds);
    _onStateChanged.Invoke();
    StaticStateChanged().Invoke(SeekerState::Counting);
}

void Seeker::Stop() {
    SetState(SeekerState::Idle);
    _onStopSeeking.Invoke();
    // Another seeker may have started its countdown since and taken the active place, so only the
    // current holder clears it.
    if (Active() == this) ActiveRef().Reset();
}

void Seeker::Frame() {
    if (!_counting) return;
    _countdownSecondsPassed -= Engine::Time::DeltaTime();
    const int secondsLeft = Engine::Math::CeilToInt(_countdownSecondsPassed);
    if (secondsLeft <= 0) {
        // Goes out while State() is still Counting; a listener that needs Seeking has to use the
        // state events.
        _onStartSeeking.Invoke();
        if (auto* container = _messageContainer.Get()) container->SetActive(false);
        SetState(SeekerState::Seeking);
        _counting = false;
        return;
    }
    // The format is a member, not a compile-time constant, so fmt parses it at run time and throws
    // if it is malformed.
    if (auto* label = _countdownText.Get())
        label->SetText(fmt::format(fmt::runtime(_countdownFormat), secondsLeft));
}

void Seeker::Destroyed() {
    if (Active() == this) ActiveRef().Reset();
}

void Seeker::SetState(SeekerState state) {
    _state = state;
    _onStateChanged.Invoke();
    StaticStateChanged().Invoke(state);
}
