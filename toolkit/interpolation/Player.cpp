#include "toolkit/interpolation/Player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "toolkit/interpolation/Interpolator.h"

namespace Orlemby::Interpolation {

namespace {
// Also turns a period that is not a number into the minimum.
float Period(float seconds) {
    return seconds > Player::MIN_SECONDS ? seconds : Player::MIN_SECONDS;
}
}  // namespace

void Player::TimedAction::Initialize(Action action, float seconds, int32_t loops, float delay) {
    _action = std::move(action);
    _seconds = Period(seconds);
    _delay = delay;
    _previousSecondsPassed = -delay;
    _periodic = false;
    _loops = _remainingLoops = std::max<int32_t>(1, loops);
}

void Player::TimedAction::Initialize(Action action, float seconds, float delay) {
    _action = std::move(action);
    _seconds = Period(seconds);
    _delay = delay;
    _previousSecondsPassed = -delay;
    _periodic = true;
}

void Player::TimedAction::ResetTime() {
    _previousSecondsPassed = -_delay;
    if (!_periodic) _remainingLoops = _loops;
}

void Player::TimedAction::Evaluate(float deltaTime) {
    Evaluate(deltaTime, nullptr);
}

void Player::TimedAction::Evaluate(float deltaTime, const bool* halt) {
    if (!(deltaTime > 0.0f)) return;
    const float now = _previousSecondsPassed + deltaTime;
    if (_previousSecondsPassed < _seconds && now >= _seconds) {
        const int32_t count = detail::PassIndex(now / _seconds);
        const int32_t calls = _periodic ? count : std::min(count, _remainingLoops);
        for (int32_t i = 0; i < calls; ++i) {
            if (halt && *halt) return;
            _action();
        }
        if (!_periodic) _remainingLoops = std::max<int32_t>(0, _remainingLoops - count);
    }
    _previousSecondsPassed = now;
    // A finished counted entry keeps its time at or above the period, which keeps it inert.
    // The remainder is only taken past a period boundary: taken during the delay (negative
    // time) it would cut a delay longer than the period down to less than one period.
    if ((_periodic || _remainingLoops > 0) && now >= _seconds)
        _previousSecondsPassed = std::fmod(now, _seconds);
}

void Player::Call(Action callback, float seconds, int32_t loops, float delay) {
    GetTimedAction().Initialize(std::move(callback), Period(seconds), loops, delay);
}

void Player::Call(Action callback, float seconds, float delay) {
    GetTimedAction().Initialize(std::move(callback), Period(seconds), delay);
}

void Player::ClearCallbacks() {
    if (_updating) {
        // The running pass still walks the schedule: silence it now, pool it when the step ends.
        _clearRequested = true;
        for (auto& entry : _pending) _released.push_back(std::move(entry));
        _pending.clear();
        return;
    }
    for (auto& entry : _callbacks) _pool.push_back(std::move(entry));
    _callbacks.clear();
}

void Player::Stop() {
    Pause();
    _secondsPassed = 0;
    for (auto& entry : _callbacks) entry->ResetTime();
    for (auto& entry : _pending) entry->ResetTime();
}

void Player::Update() {
    Update(Engine::Time::DeltaTime());
}

void Player::Update(float deltaTime) {
    if (!(deltaTime > 0.0f) || !_isPlaying || _updating) return;
    _secondsPassed += deltaTime;

    _updating = true;
    // Applied however the step ends: a throwing callback interrupts the pass, not the player.
    struct StepEnd {
        Player* player;
        ~StepEnd() { player->FinishStep(); }
    } stepEnd{this};

    _onUpdate.Invoke(deltaTime);
    // The schedule does not change during the pass; entries added by callbacks wait in _pending.
    for (size_t i = 0; i < _callbacks.size() && !_clearRequested; ++i) {
        _callbacks[i]->Evaluate(deltaTime, &_clearRequested);
    }
}

Player::TimedAction& Player::GetTimedAction() {
    std::unique_ptr<TimedAction> entry;
    if (_pool.empty()) {
        entry = std::make_unique<TimedAction>();
    } else {
        entry = std::move(_pool.front());
        _pool.pop_front();
    }
    TimedAction& result = *entry;
    if (_updating) {
        _pending.push_back(std::move(entry));
    } else {
        _callbacks.push_back(std::move(entry));
    }
    return result;
}

void Player::FinishStep() {
    _updating = false;
    if (_clearRequested) {
        _clearRequested = false;
        for (auto& entry : _callbacks) _pool.push_back(std::move(entry));
        _callbacks.clear();
        for (auto& entry : _released) _pool.push_back(std::move(entry));
        _released.clear();
    }
    for (auto& entry : _pending) _callbacks.push_back(std::move(entry));
    _pending.clear();
}

}  // namespace Orlemby::Interpolation
