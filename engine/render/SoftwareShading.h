#pragma once
// How the software device draws a shader the game registered (Shader::Register): once per draw
// the shading reads the material into a Draw, which the device then asks for the colour (and
// place) of each vertex and, where it shades pixels, for the colour of each pixel covered.

#include <memory>

#include "engine/math/Types.h"

namespace Engine {

class Material;
class PropertyBlock;
class Texture;

// Texels of a texture as the software device sees them: a render texture's memory, or a
// Texture2D's.
struct TexelView {
    const uint8_t* data = nullptr;
    int width = 0, height = 0, bpp = 4;
    explicit operator bool() const { return data != nullptr; }
    // Nearest texel at uv (0..1 from the bottom left), clamped at the edges.
    Color Sample(Vector2 uv) const;
    // An empty view for a texture without CPU texels (or none).
    static TexelView Of(const Texture* texture);
};

class SoftwareShading {
public:
    class Draw {
    public:
        virtual ~Draw() = default;
        // The colour of the vertex at `local` (model space, which it may move), before the
        // mesh's vertex colours multiply it.
        virtual Color Vertex(Vector3& local, const Matrix4x4& model) const = 0;
        // Whether Pixel decides the colour of each pixel; otherwise the vertex colours are
        // interpolated.
        virtual bool ShadesPixels() const { return false; }
        // A covered pixel at a world point, with its interpolated uv and colour.
        virtual Color Pixel(Vector3 world, Vector2 uv, Color color) const {
            (void)world;
            (void)uv;
            return color;
        }
    };

    virtual ~SoftwareShading() = default;
    // The draw of one mesh with this material (block overriding it where set); `base` is the
    // material's resolved _Color.
    virtual std::unique_ptr<Draw> Begin(const Material& material, const PropertyBlock* block,
                                        Color base) const = 0;
};

}  // namespace Engine
