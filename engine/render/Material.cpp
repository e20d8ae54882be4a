/*
 * Looks up shader property values by integer id in layers: a draw's property block first, then the
 * material's own map, then the default the shader declares. Resolve does that search and returns a
 * pointer; the typed Resolve methods unpack it, and the Get methods call those without a block.
 * Values are variants, so a reader tests the type held and gives a fallback on a mismatch instead
 * of throwing.
 */
#include "engine/render/Material.h"

#include "engine/render/PropertyBlock.h"

namespace Engine {

// An id that holds a colour or a texture reads as 0 here, just like an absent id.
float PropertyBlock::GetFloat(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return 0;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return 0;
}

Color PropertyBlock::GetColor(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return Colors::Clear;
    if (const Color* c = std::get_if<Color>(&it->second)) return *c;
    return Colors::Clear;
}

std::shared_ptr<Texture> PropertyBlock::GetTexture(int id) const {
    auto it = _values.find(id);
    if (it == _values.end()) return nullptr;
    if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
    return nullptr;
}

const ShaderValue* PropertyBlock::Find(int id) const {
    auto it = _values.find(id);
    return it == _values.end() ? nullptr : &it->second;
}

Material::Material(std::string_view shaderName) : _shader(Shader::Find(shaderName)) {
    if (!_shader) _shader = Shader::Find("Unlit/Color");
}

Material::Material(std::shared_ptr<Engine::Shader> shader) : _shader(std::move(shader)) {
    if (!_shader) _shader = Shader::Find("Unlit/Color");
}

void Material::SetShader(std::shared_ptr<Engine::Shader> shader) {
    // Null is ignored, so a material keeps the shader it has.
    if (shader) _shader = std::move(shader);
}

bool Material::HasProperty(int id) const {
    return _shader && _shader->HasProperty(id);
}

void Material::SetFloat(int id, float value) {
    _values[id] = value;
}
void Material::SetColor(int id, Color value) {
    _values[id] = value;
}
// Storing null still makes an entry, and that entry hides the shader's default texture:
// ResolveTexture then gives null.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    _values[id] = std::move(texture);
}

// The first layer that has the id wins whatever type it holds, so a colour in the block hides a
// float in the material and ResolveFloat gives its fallback. The pointer leads into the block,
// this material or its shader and must not outlive the entry there.
const ShaderValue* Material::Resolve(int id, const PropertyBlock* block) const {
    if (block)
        if (const ShaderValue* v = block->Find(id)) return v;
    if (auto it = _values.find(id); it != _values.end()) return &it->second;
    if (_shader)
        if (const ShaderProperty* p = _shader->FindProperty(id)) return &p->defaultValue;
    return nullptr;
}

float Material::ResolveFloat(int id, const PropertyBlock* block, float fallback) const {
    const ShaderValue* v = Resolve(id, block);
    if (const float* f = v ? std::get_if<float>(v) : nullptr) return *f;
    return fallback;
}

Color Material::ResolveColor(int id, const PropertyBlock* block, Color fallback) const {
    const ShaderValue* v = Resolve(id, block);
    if (const Color* c = v ? std::get_if<Color>(v) : nullptr) return *c;
    return fallback;
}

std::shared_ptr<Texture> Material::ResolveTexture(int id, const PropertyBlock* block) const {
    const ShaderValue* v = Resolve(id, block);
    if (const auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr) return *t;
    return nullptr;
}

float Material::GetFloat(int id) const {
    return ResolveFloat(id, nullptr, 0);
}
// An unknown colour reads as Colors::Clear here, not as the white that ResolveColor gives by
// default.
Color Material::GetColor(int id) const {
    return ResolveColor(id, nullptr, Colors::Clear);
}
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    return ResolveTexture(id, nullptr);
}

}  // namespace Engine
