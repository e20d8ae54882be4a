#pragma once
// A keyframed float curve: cubic Hermite segments between keys, each key with its own in and
// out tangent. Before the first key and after the last one the curve holds that key's value.
// An infinite tangent on either side of a segment makes it a step that holds the earlier key.

#include <initializer_list>
#include <vector>

namespace Orlemby::Interpolation {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both keys: slow out of the first, slow into the second.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Inserts the key in time order and returns its index; a key at an existing time replaces it.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    // 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Orlemby::Interpolation
