/*
 * Drives a procedural pose from named flags: Created stores the body's rest position and scale,
 * and LateFrame computes every pose from those stored values, so offsets cannot pile up from frame
 * to frame. Setters fill the parameter maps by hashed name, and LateFrame looks up "move" and
 * "idle" through the same hash.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::VisitFields(FieldVisitor& v) {
    v.Field("_body", _body);
    v.Field("_bobHeight", _bobHeight);
    v.Field("_bobFrequency", _bobFrequency);
    v.Field("_breathAmplitude", _breathAmplitude);
    v.Field("_breathFrequency", _breathFrequency);
}

bool Animator::GetBool(int id) const {
    auto it = _bools.find(id);
    // An id that was never set reads as false, and the lookup adds no entry.
    return it != _bools.end() && it->second;
}

float Animator::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

void Animator::Created() {
    Transform& body = _body ? *_body : GetTransform();
    _restPosition = body.LocalPosition();
    _restScale = body.LocalScale();
}

void Animator::LateFrame() {
    static const int move = StringToHash("move"), idle = StringToHash("idle");
    Transform& body = _body ? *_body : GetTransform();
    _phase += Time::DeltaTime();
    Vector3 position = _restPosition, scale = _restScale;
    // The absolute value turns each sine cycle into two upward bumps: at frequency 12 a bump lasts
    // pi / 12, about 0.26 s.
    if (GetBool(move)) position.y += std::abs(std::sin(_phase * _bobFrequency)) * _bobHeight;
    if (GetBool(idle)) scale.y *= 1 + std::sin(_phase * _breathFrequency) * _breathAmplitude;
    // The body is only written while a pose is playing, so other code may place it otherwise.
    if (GetBool(move) || GetBool(idle)) {
        body.SetLocalPosition(position);
        body.SetLocalScale(scale);
    }
}

}  // namespace Engine
