/*
 * Keeps two process-wide tables, one of shaders by name and one that turns property names into
 * small integer ids, and builds the Shader objects the first one holds. The built-in shaders are
 * added on first use of the registry, and describing their properties fills the id table along the
 * way. Each table has its own mutex, so asking for an id while shaders are being added can't
 * deadlock. Drawing code can then compare ids instead of strings.
 */
#include "engine/render/Shader.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct IdTable {
    std::mutex mutex;
    // The first name gets id 0, the next 1, and names holds each name at the index of its id, so
    // the two containers must grow together.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
IdTable& Ids() {
    static IdTable table;
    return table;
}

ShaderProperty P(std::string_view name, float v) {
    return Shader::FloatProperty(name, v);
}
ShaderProperty P(std::string_view name, Color v) {
    return Shader::ColorProperty(name, v);
}
ShaderProperty T(std::string_view name) {
    return Shader::TextureProperty(name);
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::vector<std::string> files;  // in the order added, each once
    // Takes no lock: the caller holds mutex, or is the one-time set-up in Shaders. An entry of the
    // same name would be replaced, which is why Register looks first.
    void Add(std::shared_ptr<Shader> shader) {
        if (std::find(files.begin(), files.end(), shader->FileName()) == files.end())
            files.push_back(shader->FileName());
        shaders[shader->Name()] = std::move(shader);
    }
};

// The built-in shaders, then those registered.
Registry& Shaders() {
    static Registry registry;
    static std::once_flag builtIns;
    // Other threads wait here until the built-ins are in, so no caller finds a half-filled map and
    // Add needs no lock.
    std::call_once(builtIns, [] {
        Registry* r = &registry;
        auto add = [&](std::string name, std::string file, ShaderKind kind, bool transparent, CullMode cull,
                       std::vector<ShaderProperty> props, bool depthTest = true) {
            r->Add(std::make_shared<Shader>(name, std::move(file), kind, transparent, cull, std::move(props),
                                            depthTest));
        };
        add("Unlit/Color", "unlit_color", ShaderKind::UnlitColor, false, CullMode::Off,
            {P("_Color", Colors::White)});
        // Shares its GLSL file with Unlit/Color and Unlit/Overlay, so unlit_color stands once in
        // files though three shaders use it.
        add("Unlit/Transparent", "unlit_color", ShaderKind::UnlitColor, true, CullMode::Off,
            {P("_Color", Colors::White)});
        add("Unlit/Overlay", "unlit_color", ShaderKind::UnlitColor, true, CullMode::Off,
            {P("_Color", Colors::White)}, false);
        add("Unlit/Texture", "unlit_texture", ShaderKind::UnlitTexture, false, CullMode::Off,
            {P("_Color", Colors::White), T("_MainTex")});
        add("Lit/Diffuse", "lit_diffuse", ShaderKind::LitDiffuse, false, CullMode::Back,
            {P("_Color", Colors::White), T("_MainTex")});
        add("Transparent/Diffuse", "transparent_diffuse", ShaderKind::TransparentDiffuse, true,
            CullMode::Back, {P("_Color", Colors::White), P("_Alpha", 1.0f), T("_MainTex")});
    });
    return registry;
}
}  // namespace

ShaderProperty Shader::FloatProperty(std::string_view name, float value) {
    return {PropertyToID(name), std::string(name), ShaderPropertyType::Float, value};
}
ShaderProperty Shader::ColorProperty(std::string_view name, Color value) {
    return {PropertyToID(name), std::string(name), ShaderPropertyType::Color, value};
}
ShaderProperty Shader::TextureProperty(std::string_view name) {
    return {PropertyToID(name), std::string(name), ShaderPropertyType::Texture, std::shared_ptr<Texture>()};
}

Shader::Shader(std::string name, std::string file, ShaderKind kind, bool transparent, CullMode cull,
               std::vector<ShaderProperty> properties, bool depthTest)
    : _name(std::move(name)),
      _file(std::move(file)),
      _kind(kind),
      _transparent(transparent),
      _cull(cull),
      _properties(std::move(properties)),
      _depthTest(depthTest) {}

Shader::Shader(std::string name, std::string file, bool transparent, CullMode cull,
               std::vector<ShaderProperty> properties, std::shared_ptr<const SoftwareShading> software,
               bool depthTest)
    : Shader(std::move(name), std::move(file), ShaderKind::Registered, transparent, cull,
             std::move(properties), depthTest) {
    // Set in the body because a delegating constructor can't also initialise members.
    _software = std::move(software);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Registry& r = Shaders();
    {
        std::lock_guard lock(r.mutex);
        auto it = r.shaders.find(name);
        if (it != r.shaders.end()) return it->second;
    }
    Log::Error(fmt::format("Shader '{}' not found", name));
    return nullptr;
}

bool Shader::Register(std::shared_ptr<Shader> shader) {
    Registry& r = Shaders();
    {
        std::lock_guard lock(r.mutex);
        if (!r.shaders.contains(shader->Name())) {
            r.Add(std::move(shader));
            return true;
        }
    }
    // The pointer was moved from only on the path that returned true, so its name can still be
    // read here.
    Log::Error(fmt::format("Shader '{}' is already registered", shader->Name()));
    return false;
}

std::vector<std::string> Shader::FileNames() {
    Registry& r = Shaders();
    std::lock_guard lock(r.mutex);
    return r.files;
}

int Shader::PropertyToID(std::string_view name) {
    IdTable& t = Ids();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // Read before the push, so the count of names so far is also the new name's index.
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string unknown;
    IdTable& t = Ids();
    std::lock_guard lock(t.mutex);
    // With 3 names, ids 0 to 2 are known; others get the shared empty string, which is static so
    // that the reference stays valid.
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return unknown;
    return t.names[static_cast<size_t>(id)];
}

// Scans in declared order, so the first of two entries with one id wins. The result points into
// this shader's own list and lasts no longer than the shader.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

namespace ShaderIds {
int Color() {
    // Kept after the first call, which spares later draws the lock and the string lookup.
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
}  // namespace ShaderIds

}  // namespace Engine
