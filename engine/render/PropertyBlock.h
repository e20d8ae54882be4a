#pragma once
// PropertyBlock: named shader values (floats, colours, textures) that one renderer lays over
// its material's, without touching the material or any other renderer. A renderer keeps a
// copy: read it with Renderer::GetPropertyBlock, change it, give it back with SetPropertyBlock.

#include <map>
#include <memory>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/render/Shader.h"

namespace Engine {

class PropertyBlock {
public:
    void SetFloat(int id, float value) { _values[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value) { _values[id] = value; }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetTexture(int id, std::shared_ptr<Texture> value) { _values[id] = std::move(value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        SetTexture(Shader::PropertyToID(name), std::move(value));
    }

    // Values not in the block read as 0, clear black or none.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;

    bool Has(int id) const { return _values.count(id) != 0; }
    const ShaderValue* Find(int id) const;
    bool IsEmpty() const { return _values.empty(); }
    void Clear() { _values.clear(); }
    const std::map<int, ShaderValue>& Values() const { return _values; }

private:
    std::map<int, ShaderValue> _values;
};

}  // namespace Engine
