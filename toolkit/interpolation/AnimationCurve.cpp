/*
 * Builds and samples a keyframed curve. Every key enters through AddKey, which keeps the list
 * sorted with one key per time, and Evaluate relies on that order for its binary search and on
 * distinct times for its division.
 */
#include "toolkit/interpolation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Orlemby::Interpolation {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would make the slope a division by zero, so one key holding valueStart remains
    // and valueEnd is dropped.
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0, 0}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0, 0}};
    return AnimationCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    const auto index = static_cast<int>(at - _keys.begin());
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
    } else {
        _keys.insert(at, key);
    }
    return index;
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN fails both range tests below, and the search would then return end(), which must not be
    // dereferenced.
    if (std::isnan(time)) return time;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // The time now lies strictly between the first and last keys, so both neighbours exist. A time
    // equal to a key's starts the segment leaving that key.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
    // flat tangents, values 0 to 10 and s = 0.25, h01 is 0.15625 and the result 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Orlemby::Interpolation
