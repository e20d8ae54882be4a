#pragma once
// The graphics device: one interface, two backends. The GL device draws through OpenGL 3.3
// (a window, or an offscreen EGL context for tests); the software device draws unlit and
// simply lit triangles on the CPU into render textures and a screen image in memory, texel for
// texel what the GL device draws for flat-coloured geometry. Everything above this interface
// (cameras, renderers, canvases, read-backs) is the same on both.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Texture.h"

namespace Engine {

class Mesh;
class Material;
class PropertyBlock;

enum class GraphicsBackend { Software, OpenGL };

// What a draw needs to know about the camera.
struct ViewState {
    Matrix4x4 view{1.0f};        // world to camera (camera looks along -z, GL style)
    Matrix4x4 projection{1.0f};  // camera to clip, depth -1..1
    Vector3 position{0};         // world position of the camera
    // One directional light for the lit shaders: the direction its light travels.
    Vector3 lightDirection{-0.3f, -1.0f, 0.45f};
    Color lightColor{1, 1, 1, 1};
    Color ambientColor{0.38f, 0.40f, 0.45f, 1};
};

enum class MeshTopology { Triangles, Lines };

// An asynchronous read-back in flight on a device.
class IReadbackJob {
public:
    virtual ~IReadbackJob() = default;
    // True once the texels have arrived; fills rgba (RGBA8, rows from the top) or sets error.
    virtual bool Poll(std::vector<uint8_t>& rgba, bool& error) = 0;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    virtual GraphicsBackend Backend() const = 0;
    virtual std::string Description() const = 0;

    // The device every draw and read goes to. Without one set, a software device is made.
    static GraphicsDevice& Current();
    static GraphicsDevice* TryCurrent();
    static void SetCurrent(std::shared_ptr<GraphicsDevice> device);
    static std::shared_ptr<GraphicsDevice> CurrentShared();

    // Starts a frame whose screen has this drawable size.
    virtual void BeginFrame(Vector2Int screenSize) = 0;
    virtual void EndFrame() {}

    // nullptr draws to the screen.
    virtual void SetRenderTarget(RenderTexture* target) = 0;
    virtual RenderTexture* RenderTarget() const = 0;
    // Pixels of the current target, from the bottom left; drawing is clipped to it.
    virtual void SetViewport(RectInt viewport) = 0;
    virtual void Clear(bool color, bool depth, Color clearColor) = 0;
    virtual void SetView(const ViewState& view) = 0;

    // Draws a mesh with the material's shader; block values override the material's.
    virtual void DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Material& material,
                          const PropertyBlock* block) = 0;
    // Lines as pairs of points (world space), in one colour, over the depth-tested scene.
    virtual void DrawLines(std::span<const Vector3> points, Color color, bool depthTest) = 0;
    // Wire frame or solid of a mesh in one colour (gizmos).
    virtual void DrawMeshColored(const Mesh& mesh, const Matrix4x4& model, Color color, bool wire) = 0;
    // A screen-space rectangle in pixels from the bottom left, blended over the target. With a
    // texture, uv gives the part of it (0..1, from the bottom); an R8 texture is read as alpha.
    virtual void DrawRect(Rect pixels, Color color, const Texture* texture = nullptr,
                          Rect uv = {0, 0, 1, 1}) = 0;
    // Several such rectangles in one colour and texture, in order, each blended over the ones
    // before it: what DrawRect gives for each in turn (a line of text, glyph by glyph). A device
    // that can draws them at once.
    struct RectPart {
        Rect pixels;
        Rect uv{0, 0, 1, 1};
    };
    virtual void DrawRects(std::span<const RectPart> parts, Color color, const Texture* texture) {
        for (const RectPart& p : parts) DrawRect(p.pixels, color, texture, p.uv);
    }

    // Reads a rectangle of a target (nullptr: the screen) in read-back coordinates (rows from
    // the top) as RGBA8, rows from the top. The rectangle is clipped to the target; the
    // returned size is what was read.
    virtual Vector2Int ReadPixels(RenderTexture* source, RectInt rect, std::vector<uint8_t>& rgba) = 0;
    virtual std::unique_ptr<IReadbackJob> StartReadback(RenderTexture& source) = 0;

    // The screen's size in pixels as last begun.
    virtual Vector2Int ScreenSize() const = 0;
    // A texture, render texture or mesh is gone; free what the device holds for it.
    virtual void Released(uint64_t /*resourceId*/) {}
};

// Identities of textures and meshes on a device: one sequence for both, never reused in a run.
uint64_t NextResourceId();

// A software device: see SoftwareDevice.h. Made here so Current() needs no other header.
std::shared_ptr<GraphicsDevice> MakeSoftwareDevice();

}  // namespace Engine
