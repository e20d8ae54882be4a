#pragma once
// The software graphics device: rasterises triangles on the CPU with the same rules a GPU
// follows (pixel centres, the drivers' fill convention, 8 bits of sub-pixel precision, depth test
// "less", colours rounded to 8 bits), so flat-coloured geometry lands on the same texels as
// on the GL device. Shading is simple: flat or per-vertex colour, one directional light, main
// textures sampled at the nearest texel; a registered shader shades with its own
// SoftwareShading.

#include <vector>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Shader.h"

namespace Engine {

class SoftwareDevice final : public GraphicsDevice {
public:
    SoftwareDevice();

    GraphicsBackend Backend() const override { return GraphicsBackend::Software; }
    std::string Description() const override { return "software rasteriser"; }

    void BeginFrame(Vector2Int screenSize) override;
    void SetRenderTarget(RenderTexture* target) override;
    RenderTexture* RenderTarget() const override { return _target; }
    void SetViewport(RectInt viewport) override;
    void Clear(bool color, bool depth, Color clearColor) override;
    void SetView(const ViewState& view) override { _view = view; }
    void DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Material& material,
                  const PropertyBlock* block) override;
    void DrawLines(std::span<const Vector3> points, Color color, bool depthTest) override;
    void DrawMeshColored(const Mesh& mesh, const Matrix4x4& model, Color color, bool wire) override;
    void DrawRect(Rect pixels, Color color, const Texture* texture, Rect uv) override;
    Vector2Int ReadPixels(RenderTexture* source, RectInt rect, std::vector<uint8_t>& rgba) override;
    std::unique_ptr<IReadbackJob> StartReadback(RenderTexture& source) override;
    Vector2Int ScreenSize() const override { return _screenSize; }

    // Whether draws to the screen are carried out (headless runs skip them unless a
    // screenshot is wanted); draws into render textures always are.
    void SetDrawToScreen(bool on) { _drawToScreen = on; }
    bool DrawsToScreen() const { return _drawToScreen; }
    // The screen image: RGBA8, rows from the bottom.
    const std::vector<uint8_t>& ScreenPixels() const { return _screen; }

    struct Vertex {
        Vector4 clip;
        Color color;
        Vector3 world;
        Vector2 uv;
    };
    enum class Blend { Opaque, Alpha };
    struct PixelShader;

private:
    struct Target {
        uint8_t* color = nullptr;
        float* depth = nullptr;
        int width = 0, height = 0, bpp = 4;
    };
    Target CurrentTarget();
    bool Skipped() const { return _target == nullptr && !_drawToScreen; }
    struct TriangleSetup;
    // One triangle: its set-up, then its spans filled.
    void RasterTriangle(const Target& t, const Vertex& a, const Vertex& b, const Vertex& c, CullMode cull,
                        Blend blend, bool depthWrite, const PixelShader* shader);
    // Triangle set-up: window coordinates on the sub-pixel grid, winding and back-face culling,
    // the edge functions with their fill rule, and the pixels the viewport leaves it; false when
    // nothing is left to draw.
    bool SetUpTriangle(const Target& t, const Vertex& a, const Vertex& b, const Vertex& c, CullMode cull,
                       TriangleSetup& s) const;
    // Span filling: row by row, the span the edges bound, depth-tested, interpolated, shaded and
    // written (a flat, opaque fill without depth writes the span directly).
    void FillSpans(const Target& t, const TriangleSetup& s, Blend blend, bool depthWrite,
                   const PixelShader* shader);
    void DrawClipped(const Target& t, const Vertex* poly, CullMode cull, Blend blend, bool depthWrite,
                     const PixelShader* shader);
    void WritePixel(const Target& t, int x, int y, Color c, Blend blend);

    Vector2Int _screenSize{1, 1};
    std::vector<uint8_t> _screen;
    std::vector<float> _screenDepth;
    RenderTexture* _target = nullptr;
    RectInt _viewport{0, 0, 1, 1};
    ViewState _view;
    bool _drawToScreen = true;
};

}  // namespace Engine
