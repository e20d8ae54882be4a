#pragma once
// Material: a shader and the values of its properties. Reading a property that was never set
// gives the shader's default. HasProperty answers whether the shader declares it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "engine/render/Shader.h"

namespace Engine {

class PropertyBlock;

class Material final : public Asset {
public:
    // A material of the built-in shader with that name ("Unlit/Color" if it is unknown).
    explicit Material(std::string_view shaderName = "Unlit/Color");
    explicit Material(std::shared_ptr<Engine::Shader> shader);
    // A copy with the same shader and values.
    Material(const Material& other) = default;
    Material& operator=(const Material&) = default;

    const std::shared_ptr<Engine::Shader>& Shader() const { return _shader; }
    void SetShader(std::shared_ptr<Engine::Shader> shader);
    const std::string& Name() const { return AssetName(); }
    void SetName(std::string name) { SetAssetName(std::move(name)); }

    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(Engine::Shader::PropertyToID(name)); }

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Engine::Shader::PropertyToID(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Engine::Shader::PropertyToID(name)); }
    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(Engine::Shader::PropertyToID(name), value); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Engine::Shader::PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Engine::Shader::PropertyToID(name), std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Engine::Shader::PropertyToID(name));
    }

    // "_Color" and "_MainTex".
    Color MainColor() const { return GetColor(ShaderIds::Color()); }
    void SetMainColor(Color c) { SetColor(ShaderIds::Color(), c); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(ShaderIds::MainTex()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(ShaderIds::MainTex(), std::move(t)); }

    // The value a draw uses: the block's if it has one, else this material's, else the shader's
    // default; nullptr when none of them knows the property.
    const ShaderValue* Resolve(int id, const PropertyBlock* block) const;
    float ResolveFloat(int id, const PropertyBlock* block, float fallback = 0) const;
    Color ResolveColor(int id, const PropertyBlock* block, Color fallback = Colors::White) const;
    std::shared_ptr<Texture> ResolveTexture(int id, const PropertyBlock* block) const;

    const std::map<int, ShaderValue>& Values() const { return _values; }

private:
    std::shared_ptr<Engine::Shader> _shader;
    std::map<int, ShaderValue> _values;
};

}  // namespace Engine
