/*
 * Draws the ground and the blades from one hole mask, with shading code that runs per vertex and
 * per pixel. Register ties each shader name to a shading object; its Begin resolves the material's
 * values, property block included, into a Draw, and the Draw's Vertex and Pixel work from those
 * stored values. Both Draws ask the same MaskLookup whether grass stands at a world point. The
 * ground asks for each shaded pixel and picks a colour, while the blades ask for each vertex and
 * move it.
 */
#include "game/grass/GrassShaders.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SoftwareShading.h"

using namespace Engine;

namespace {

// A mask texel at or under this holds no grass.
constexpr float MaskThreshold = 0.001f;

// The hole mask under world points, as both shaders read it.
struct MaskLookup {
    TexelView mask;
    Vector2 field{1, 1};
    // The floor of 1e-6 keeps the divisions in Grass defined when a width or length is zero or
    // negative.
    MaskLookup(const Material& material, const PropertyBlock* block)
        : mask(TexelView::Of(material.ResolveTexture(GrassShaders::MaskTex(), block).get())),
          field(std::max(1e-6f, material.ResolveFloat(GrassShaders::MaskWidth(), block, 1)),
                std::max(1e-6f, material.ResolveFloat(GrassShaders::MaskLength(), block, 1))) {}
    // World y is ignored: on a 20 x 20 field, x = 5 and z = 15 sample the mask at (0.25, 0.75). In
    // an 8-bit mask even the smallest red step, 1/255 or about 0.004, counts as grass.
    bool Grass(Vector3 world) const {
        return mask.Sample({world.x / field.x, world.z / field.y}).r > MaskThreshold;
    }
};

class TerrainShading final : public SoftwareShading {
    class Draw final : public SoftwareShading::Draw {
    public:
        Draw(const Material& material, const PropertyBlock* block, Color base)
            : _mask(material, block),
              _grass(base),
              _hole(material.ResolveColor(Shader::PropertyToID("_HoleColor"), block)) {}
        Color Vertex(Vector3&, const Matrix4x4&) const override { return _grass; }
        // Pixel samples the mask without checking that there is one, so this must stay false when
        // the material has no mask texture.
        bool ShadesPixels() const override { return static_cast<bool>(_mask.mask); }
        Color Pixel(Vector3 world, Vector2, Color) const override {
            return _mask.Grass(world) ? _grass : _hole;
        }

    private:
        MaskLookup _mask;
        Color _grass, _hole;
    };

public:
    std::unique_ptr<SoftwareShading::Draw> Begin(const Material& material, const PropertyBlock* block,
                                                 Color base) const override {
        return std::make_unique<Draw>(material, block, base);
    }
};

class BladesShading final : public SoftwareShading {
    class Draw final : public SoftwareShading::Draw {
    public:
        Draw(const Material& material, const PropertyBlock* block, Color base)
            : _mask(material, block),
              _base(base),
              _tip(material.ResolveColor(Shader::PropertyToID("_TipColor"), block)) {}
        // Colour and world position are both taken before local.y is changed, so a flattened
        // vertex keeps the shade of its original height and is tested where it stood. Without a
        // mask every blade stays upright.
        Color Vertex(Vector3& local, const Matrix4x4& model) const override {
            // The blend follows height in local units, not the share of the blade: y = 0.25 gives
            // a quarter of the way to _tip, and anything above 1 is fully _tip.
            const float h = std::clamp(local.y, 0.0f, 1.0f);
            const Color color = _base + (_tip - _base) * h;
            const Vector3 w = Vector3(model * Vector4(local, 1));
            // Where the mask holds no grass a tip lies flat, a hair under the ground, and a base
            // sinks deep, so a blade rooted there shows no more than its tip, over the grass.
            if (_mask.mask && !_mask.Grass(w)) local.y = local.y > 0 ? -0.01f : -4.0f;
            return color;
        }

    private:
        MaskLookup _mask;
        Color _base, _tip;
    };

public:
    std::unique_ptr<SoftwareShading::Draw> Begin(const Material& material, const PropertyBlock* block,
                                                 Color base) const override {
        return std::make_unique<Draw>(material, block, base);
    }
};

}  // namespace

namespace GrassShaders {

void Register() {
    static std::once_flag registered;
    // Threads that arrive during the first call wait for it, so both shaders are registered once
    // Register returns.
    std::call_once(registered, [] {
        // Appends the mask properties both shaders share. The sizes default to 1, the same
        // fallback MaskLookup uses, so the mask spans one world unit until GrassManager sets the
        // field's size.
        auto mask = [](std::vector<ShaderProperty> props) {
            props.push_back(Shader::TextureProperty("_MaskTex"));
            props.push_back(Shader::FloatProperty("_MaskWidth", 1.0f));
            props.push_back(Shader::FloatProperty("_MaskLength", 1.0f));
            return props;
        };
        Shader::Register(std::make_shared<Shader>(
            "Grass/Terrain", "grass_terrain", false, CullMode::Off,
            mask({Shader::ColorProperty("_Color", Color(0.36f, 0.62f, 0.25f, 1)),
                  Shader::ColorProperty("_HoleColor", Color(0.55f, 0.45f, 0.30f, 1))}),
            std::make_shared<TerrainShading>()));
        Shader::Register(std::make_shared<Shader>(
            "Grass/Blades", "grass_blades", false, CullMode::Off,
            mask({Shader::ColorProperty("_Color", Color(0.22f, 0.48f, 0.16f, 1)),
                  Shader::ColorProperty("_TipColor", Color(0.62f, 0.82f, 0.35f, 1))}),
            std::make_shared<BladesShading>()));
    });
}

// The id is looked up on the first call and then kept; setting and reading the mask through the
// same id keeps both sides on one property.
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

}  // namespace GrassShaders
