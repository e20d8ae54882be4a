/*
 * Holds the table of built-in shaders and the numbering of property names. PropertyToID gives each
 * distinct name a small integer, which shader properties and property blocks use as their key in
 * place of the string. Find builds the shader table on its first call and afterwards hands out the
 * same shared instances, so every material using a name shares one Shader. Building the table also
 * registers the names of all the properties declared there.
 */
#include "engine/render/Shader.h"

#include <fmt/format.h>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// An id is the name's index in names, and ids maps back from name to index, so both must grow
// together under the mutex. Entries are never removed, which keeps ids valid for the whole run.
struct IdTable {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Being a local static, the table is made on first use, so even static initialisers in other files
// can ask for ids.
IdTable& Ids() {
    static IdTable table;
    return table;
}

// The overloads pick the property type from the default value's type and register the name on the
// way.
ShaderProperty P(std::string_view name, float v) {
    return {Shader::PropertyToID(name), std::string(name), ShaderPropertyType::Float, v};
}
ShaderProperty P(std::string_view name, Color v) {
    return {Shader::PropertyToID(name), std::string(name), ShaderPropertyType::Color, v};
}
// A texture property starts with a null texture.
ShaderProperty T(std::string_view name) {
    return {Shader::PropertyToID(name), std::string(name), ShaderPropertyType::Texture,
            std::shared_ptr<Texture>()};
}

std::map<std::string, std::shared_ptr<Shader>, std::less<>> MakeBuiltIns() {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> s;
    auto add = [&](std::string name, std::string file, ShaderKind kind, bool transparent, CullMode cull,
                   std::vector<ShaderProperty> props) {
        // name is copied, not moved, because it serves as the map key as well as the shader's own
        // name.
        s[name] = std::make_shared<Shader>(name, std::move(file), kind, transparent, cull, std::move(props));
    };
    add("Unlit/Color", "unlit_color", ShaderKind::UnlitColor, false, CullMode::Off,
        {P("_Color", Colors::White)});
    add("Unlit/Transparent", "unlit_color", ShaderKind::UnlitColor, true, CullMode::Off,
        {P("_Color", Colors::White)});
    // Built without add, which has no parameter for the depth test; the final false turns it off.
    // Otherwise it matches "Unlit/Transparent", and both share the file and kind of "Unlit/Color".
    s["Unlit/Overlay"] =
        std::make_shared<Shader>("Unlit/Overlay", "unlit_color", ShaderKind::UnlitColor, true, CullMode::Off,
                                 std::vector{P("_Color", Colors::White)}, false);
    add("Unlit/Texture", "unlit_texture", ShaderKind::UnlitTexture, false, CullMode::Off,
        {P("_Color", Colors::White), T("_MainTex")});
    add("Lit/Diffuse", "lit_diffuse", ShaderKind::LitDiffuse, false, CullMode::Back,
        {P("_Color", Colors::White), T("_MainTex")});
    add("Transparent/Diffuse", "transparent_diffuse", ShaderKind::TransparentDiffuse, true, CullMode::Back,
        {P("_Color", Colors::White), P("_Alpha", 1.0f), T("_MainTex")});
    add("Grass/Terrain", "grass_terrain", ShaderKind::Terrain, false, CullMode::Off,
        {P("_Color", Color(0.36f, 0.62f, 0.25f, 1)), P("_HoleColor", Color(0.55f, 0.45f, 0.30f, 1)),
         T("_MaskTex"), P("_MaskWidth", 1.0f), P("_MaskLength", 1.0f)});
    // Takes the same mask properties as "Grass/Terrain", so the same ids set the mask on both.
    add("Grass/Blades", "grass_blades", ShaderKind::Blades, false, CullMode::Off,
        {P("_Color", Color(0.22f, 0.48f, 0.16f, 1)), P("_TipColor", Color(0.62f, 0.82f, 0.35f, 1)),
         T("_MaskTex"), P("_MaskWidth", 1.0f), P("_MaskLength", 1.0f)});
    return s;
}
}  // namespace

Shader::Shader(std::string name, std::string file, ShaderKind kind, bool transparent, CullMode cull,
               std::vector<ShaderProperty> properties, bool depthTest)
    : _name(std::move(name)),
      _file(std::move(file)),
      _kind(kind),
      _transparent(transparent),
      _cull(cull),
      _properties(std::move(properties)),
      _depthTest(depthTest) {}

// An unknown name is logged and gives null, so callers must check the result.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    static const auto builtIns = MakeBuiltIns();
    auto it = builtIns.find(name);
    if (it == builtIns.end()) {
        Log::Error(fmt::format("Shader '{}' not found", name));
        return nullptr;
    }
    return it->second;
}

// Ids count up from 0 in order of first request: if "_Color" is the first name and "_MainTex" the
// second, they get 0 and 1, and asking for "_Color" again returns 0. The order can vary between
// runs, so store names, not ids.
int Shader::PropertyToID(std::string_view name) {
    IdTable& t = Ids();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // The size is taken before the name is appended, which makes it the new entry's index.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string unknown;
    IdTable& t = Ids();
    std::lock_guard lock(t.mutex);
    // The sign is tested first, because a negative id cast to size_t would turn into a huge
    // number.
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return unknown;
    return t.names[static_cast<size_t>(id)];
}

// A linear search. The pointer leads into this shader's own list, so it must not outlive the
// shader; null means the shader doesn't declare the property.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

namespace ShaderIds {
// Here and in the functions below, the static keeps the id after the first call, sparing later
// ones the lock and the string lookup.
int Color() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int Alpha() {
    static const int id = Shader::PropertyToID("_Alpha");
    return id;
}
int MainTex() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}
int MaskTex() {
    static const int id = Shader::PropertyToID("_MaskTex");
    return id;
}
int MaskWidth() {
    static const int id = Shader::PropertyToID("_MaskWidth");
    return id;
}
int MaskLength() {
    static const int id = Shader::PropertyToID("_MaskLength");
    return id;
}
}  // namespace ShaderIds

}  // namespace Engine
