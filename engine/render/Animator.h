#pragma once
// Animator: named parameters (booleans and floats, addressed by a name hash) that drive a
// procedural pose of a body transform: a bob while "move" is set, a slow breath while
// "idle" is set. The body is the authored _body, else the object's own transform.

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Animator final : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    // The parameter id of a name: FNV-1a over its bytes, the same in every run.
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value) { _bools[id] = value; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float value) { _floats[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

protected:
    void Created() override;
    void LateFrame() override;

private:
    Ref<Transform> _body;
    float _bobHeight = 0.15f;
    float _bobFrequency = 12;  // radians per second
    float _breathAmplitude = 0.04f;
    float _breathFrequency = 2.5f;
    std::unordered_map<int, bool> _bools;
    std::unordered_map<int, float> _floats;
    Vector3 _restPosition{0};
    Vector3 _restScale{1};
    float _phase = 0;
};

}  // namespace Engine
