#pragma once
// Shader: a named program with the properties it declares (and their defaults). The GL device
// compiles assets/shaders/<file>.vert and .frag; the software device draws each built-in kind
// with its own CPU routine, and a registered shader with the SoftwareShading it brings. The
// game registers its own shaders at start (Shader::Register). Built-in shaders:
//   "Unlit/Color"          _Color                                   flat colour, no culling
//   "Unlit/Transparent"    _Color                                   the same, blended by alpha
//   "Unlit/Overlay"        _Color                                   the same, over everything drawn
//                                                                   before it (no depth test)
//   "Lit/Diffuse"          _Color, _MainTex                          diffuse lighting
//   "Transparent/Diffuse"  _Color, _Alpha, _MainTex                  diffuse, blended by alpha
//   "Unlit/Texture"        _Color, _MainTex

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Types.h"

namespace Engine {

class SoftwareShading;
class Texture;

enum class ShaderPropertyType { Float, Color, Texture };
enum class CullMode { Off, Back };
// Registered: a shader the game registered, drawn by its own SoftwareShading in software.
enum class ShaderKind { UnlitColor, LitDiffuse, TransparentDiffuse, UnlitTexture, Registered };

using ShaderValue = std::variant<float, Color, std::shared_ptr<Texture>>;

struct ShaderProperty {
    int id;
    std::string name;
    ShaderPropertyType type;
    ShaderValue defaultValue;
};

class Shader {
public:
    // A built-in or registered shader by name, or nullptr (with an error in the log) for an
    // unknown name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Adds a shader that Find then knows; false (with an error in the log) when its name is
    // taken. Materials made before it can't find it, so it is registered at start.
    static bool Register(std::shared_ptr<Shader> shader);
    // The GLSL base names of every shader known, each once, in the order they were added.
    static std::vector<std::string> FileNames();
    // The same id for the same name, for the whole run.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return _name; }
    // Base name of the GLSL files under assets/shaders.
    const std::string& FileName() const { return _file; }
    ShaderKind Kind() const { return _kind; }
    bool Transparent() const { return _transparent; }
    CullMode Cull() const { return _cull; }
    // false: drawn over what is already there, whatever its depth (ground markings that must
    // read through whatever stands over them).
    bool DepthTest() const { return _depthTest; }
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    const ShaderProperty* FindProperty(int id) const;
    const std::vector<ShaderProperty>& Properties() const { return _properties; }
    // How the software device draws a registered shader (nullptr for the built-in kinds).
    const SoftwareShading* Software() const { return _software.get(); }

    Shader(std::string name, std::string file, ShaderKind kind, bool transparent, CullMode cull,
           std::vector<ShaderProperty> properties, bool depthTest = true);
    // A shader for Register: drawn in software by `software`.
    Shader(std::string name, std::string file, bool transparent, CullMode cull,
           std::vector<ShaderProperty> properties, std::shared_ptr<const SoftwareShading> software,
           bool depthTest = true);

    static ShaderProperty FloatProperty(std::string_view name, float value);
    static ShaderProperty ColorProperty(std::string_view name, Color value);
    static ShaderProperty TextureProperty(std::string_view name);

private:
    std::string _name;
    std::string _file;
    ShaderKind _kind;
    bool _transparent;
    CullMode _cull;
    std::vector<ShaderProperty> _properties;
    bool _depthTest;
    std::shared_ptr<const SoftwareShading> _software;
};

namespace ShaderIds {
int Color();
int Alpha();
int MainTex();
}  // namespace ShaderIds

}  // namespace Engine
