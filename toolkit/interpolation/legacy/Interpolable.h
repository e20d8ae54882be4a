#pragma once
// The older chained interpolation: a head owns a singly linked chain of segments, built
// fluently, and any segment answers the chain's value at a time up to and including itself.
//
//     auto chain = Interpolator::Float();
//     auto& last = chain.Interpolate(0, 1, 2).WithEase(Ease::EaseInQuad)
//                      .Interpolate(1, 0, 1).WithDelay(0.5f);
//     float v = last.At(seconds, true);
//
// Segments keep a pointer to their head, so a head never moves or copies.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "toolkit/interpolation/Interpolator.h"
#include "toolkit/interpolation/legacy/IInterpolable.h"
#include "toolkit/interpolation/legacy/InterpolableData.h"
#include "toolkit/utilities/EasingUtility.h"

namespace Orlemby::Interpolation::Legacy {

template <class T>
class Interpolable final : public IInterpolable<T> {
public:
    using LerpFunction = std::function<T(T from, T to, float t)>;

    // A head: it holds no values of its own, only the chain.
    explicit Interpolable(LerpFunction lerp)
        : _lerp(std::make_shared<const LerpFunction>(std::move(lerp))), _root(this) {}

    Interpolable(const Interpolable&) = delete;
    Interpolable& operator=(const Interpolable&) = delete;
    // Unlinks iteratively so a long chain does not recurse once per segment.
    ~Interpolable() override {
        std::unique_ptr<Interpolable> next = std::move(_next);
        while (next) next = std::move(next->_next);
    }

    // Configures the next segment, created on first use, with fresh options; everything after
    // that segment stays as it was.
    Interpolable& Interpolate(T source, T target, float seconds) override {
        if (!_next) _next.reset(new Interpolable(_lerp, _root));
        Interpolable& next = *_next;
        next._source = std::move(source);
        next._target = std::move(target);
        next._duration = seconds > MinDuration ? seconds : MinDuration;
        next.ResetOptions();
        return next;
    }

    Interpolable& WithDelay(float seconds) override {
        _options.SetDelay(seconds);
        return *this;
    }
    Interpolable& WithEase(Utilities::Ease ease) override {
        _options.SetEase(ease);
        return *this;
    }
    Interpolable& WithLoops(int32_t loops, LoopMode mode) override {
        _options.SetLoops(loops);
        _options.SetLoopMode(mode);
        return *this;
    }

    // Throws std::logic_error on a head, which has no values to give.
    T At(float seconds, bool wrapSeconds) const override {
        if (_root == this) throw std::logic_error("At needs a segment of the chain, not its head.");
        float t = seconds > 0.0f ? seconds : 0.0f;
        const Interpolable* first = _root->_next.get();
        if (wrapSeconds) {
            float total = 0;
            for (const Interpolable* s = first;; s = s->_next.get()) {
                total += s->Span();
                if (s == this) break;
            }
            t = std::fmod(t, total);
        }
        const Interpolable* current = first;
        float remaining = 0;
        while (current != this && !current->ContainsTime(t, remaining)) {
            t = remaining;
            current = current->_next.get();
        }
        return current->Evaluate(t);
    }

private:
    static constexpr float MinDuration = 0.001f;

    Interpolable(std::shared_ptr<const LerpFunction> lerp, Interpolable* root)
        : _lerp(std::move(lerp)), _root(root) {}

    float Span() const { return _options.Delay() + _duration * static_cast<float>(_options.Loops()); }

    T Evaluate(float secondsPassed) const {
        return detail::SegmentValue(secondsPassed, _source, _target, _duration, _options.Delay(),
                                    _options.Loops(), _options.LoopMode(), *_lerp,
                                    [this](float p) { return FilterPercentage(p); });
    }

    bool ContainsTime(float timePassed, float& remaining) const {
        const float end = Span();
        remaining = timePassed - end;
        return timePassed <= end;
    }

    float FilterPercentage(float percentage) const {
        if (_options.Curve()) return _options.Curve()->Evaluate(percentage);
        return Utilities::EasingUtility::Evaluate01(_options.Ease(), percentage);
    }

    void ResetOptions() { _options = InterpolableData{}; }

    friend struct InterpolableAccess;  // lets tests install a curve, which no operation sets

    T _source{};
    T _target{};
    float _duration = MinDuration;
    std::shared_ptr<const LerpFunction> _lerp;
    InterpolableData _options;
    std::unique_ptr<Interpolable> _next;
    Interpolable* _root;
};

}  // namespace Orlemby::Interpolation::Legacy
