#pragma once
// Shader: a named program with the properties it declares (and their defaults). The GL device
// compiles assets/shaders/<file>.vert and .frag; the software device draws each kind with its
// own CPU routine. Built-in shaders:
//   "Unlit/Color"          _Color                                   flat colour, no culling
//   "Unlit/Transparent"    _Color                                   the same, blended by alpha
//   "Unlit/Overlay"        _Color                                   the same, over everything drawn
//                                                                   before it (no depth test)
//   "Lit/Diffuse"          _Color, _MainTex                          diffuse lighting
//   "Transparent/Diffuse"  _Color, _Alpha, _MainTex                  diffuse, blended by alpha
//   "Grass/Terrain"        _Color, _HoleColor, _MaskTex, _MaskWidth, _MaskLength
//   "Grass/Blades"         _Color, _TipColor, _MaskTex, _MaskWidth, _MaskLength
//   "Unlit/Texture"        _Color, _MainTex

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Types.h"

namespace Engine {

class Texture;

enum class ShaderPropertyType { Float, Color, Texture };
enum class CullMode { Off, Back };
enum class ShaderKind { UnlitColor, LitDiffuse, TransparentDiffuse, Terrain, Blades, UnlitTexture };

using ShaderValue = std::variant<float, Color, std::shared_ptr<Texture>>;

struct ShaderProperty {
    int id;
    std::string name;
    ShaderPropertyType type;
    ShaderValue defaultValue;
};

class Shader {
public:
    // A built-in shader by name, or nullptr (with an error in the log) for an unknown name.
    static std::shared_ptr<Shader> Find(std::string_view name);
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
    // read through the grass).
    bool DepthTest() const { return _depthTest; }
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    const ShaderProperty* FindProperty(int id) const;
    const std::vector<ShaderProperty>& Properties() const { return _properties; }

    Shader(std::string name, std::string file, ShaderKind kind, bool transparent, CullMode cull,
           std::vector<ShaderProperty> properties, bool depthTest = true);

private:
    std::string _name;
    std::string _file;
    ShaderKind _kind;
    bool _transparent;
    CullMode _cull;
    std::vector<ShaderProperty> _properties;
    bool _depthTest;
};

namespace ShaderIds {
int Color();
int Alpha();
int MainTex();
int MaskTex();
int MaskWidth();
int MaskLength();
}  // namespace ShaderIds

}  // namespace Engine
