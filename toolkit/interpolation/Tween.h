#pragma once
// A timeline of interpolators, keyed by integers and played one after another in ascending key
// order as one animation of one value. The owner calls Update(deltaTime) every frame; every
// update while playing hands the current value to OnUpdate.
//
//     auto tween = Tween<>::Float();
//     tween[0].SetFrom(0).SetTo(1).SetDuration(0.5f);
//     tween[1].SetFrom(1).SetTo(0).SetDuration(0.25f).SetDelay(0.1f);
//     tween.OnUpdate().Add([&](float v) { alpha = v; });
//     tween.Play();

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "toolkit/interpolation/IPlayable.h"
#include "toolkit/interpolation/IUpdatable.h"
#include "toolkit/interpolation/Interpolator.h"
#include "toolkit/interpolation/Lerp.h"

namespace Orlemby::Interpolation {

// Tween<T> plays values of type T; Tween<> holds the factories, one per value type.
template <class T = void>
class Tween final : public IUpdatable, public IPlayable {
public:
    using LerpFunction = typename Interpolator<T>::LerpFunction;

    explicit Tween(LerpFunction lerp) : _lerp(std::move(lerp)) {}

    // Raised with the current value on every update while playing.
    Engine::Sink<T> OnUpdate() { return _onUpdate; }

    // When set, the sequence repeats forever and the tween never stops by itself.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool IsPlaying() const { return _isPlaying; }
    float SecondsPassed() const { return _secondsPassed; }
    // Seeks without changing the playing state; never below 0.
    void SetSecondsPassed(float seconds) { _secondsPassed = seconds > 0.0f ? seconds : 0.0f; }

    // The segment under this key, created on first use; keys may be sparse or negative.
    Interpolator<T>& operator[](int index) { return _interps.try_emplace(index, _lerp).first->second; }

    // The value of the sequence at a time, or T's zero value where no segment covers it.
    T Evaluate(float seconds) const {
        T result{};
        Evaluate(seconds, result);
        return result;
    }

    void Update(float deltaTime) override {
        if (!_isPlaying) return;
        SetSecondsPassed(_secondsPassed + deltaTime);
        T value{};
        _isPlaying = Evaluate(_secondsPassed, value);
        if (_isPlaying) {
            _onUpdate.Invoke(value);
        } else {
            _secondsPassed = 0;
        }
    }

    void Play() override { _isPlaying = true; }
    void Pause() override { _isPlaying = false; }
    void Stop() override {
        Pause();
        _secondsPassed = 0;
    }

private:
    bool Evaluate(float seconds, T& result) const {
        result = T{};
        if (_interps.empty()) {
            Engine::Log::Warning("Trying to interpolate an empty Tween.");
            return false;
        }
        float t = seconds > 0.0f ? seconds : 0.0f;
        if (_loop) {
            float total = 0;
            for (const auto& [key, interp] : _interps) total += interp.Span();
            // A sequence of length 0 gives not-a-number here, which no segment covers.
            t = std::fmod(t, total);
        }
        for (const auto& [key, interp] : _interps) {
            float remainder = 0;
            if (interp.ContainsTime(t, remainder)) {
                result = interp.Interpolate(t);
                return true;
            }
            t = remainder;
        }
        return false;
    }

    Engine::Event<T> _onUpdate;
    bool _loop = false;
    bool _isPlaying = false;
    float _secondsPassed = 0;
    LerpFunction _lerp;
    std::map<int, Interpolator<T>> _interps;
};

template <>
class Tween<void> {
public:
    Tween() = delete;

    static Tween<float> Float() { return Tween<float>(&Lerp::Float); }
    static Tween<Engine::Vector2> Vector2() { return Tween<Engine::Vector2>(&Lerp::Vector2); }
    static Tween<Engine::Vector3> Vector3() { return Tween<Engine::Vector3>(&Lerp::Vector3); }
    static Tween<Engine::Vector4> Vector4() { return Tween<Engine::Vector4>(&Lerp::Vector4); }
    static Tween<Engine::Quaternion> Quaternion() { return Tween<Engine::Quaternion>(&Lerp::Quaternion); }
    // The same type as Vector4 in this engine; the channel lerp is the same too.
    static Tween<Engine::Color> Color() { return Tween<Engine::Color>(&Lerp::Color); }
    static Tween<Engine::Color32> Color32() { return Tween<Engine::Color32>(&Lerp::Color32); }
};

}  // namespace Orlemby::Interpolation
