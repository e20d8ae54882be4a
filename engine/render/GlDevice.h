#pragma once
// The OpenGL device, for desktop GL 3.3 core and OpenGL ES 3.0 (WebGL 2) alike: it keeps to their
// common subset and takes the context's dialect for the rest. Needs a current GL context
// (a Window). The screen is an offscreen framebuffer of the screen's size that Present()
// copies into the window, so the last frame can always be read back and tests can draw a
// "screen" of any size; or, after DrawScreenIntoWindow(drawable) and while the screen has that
// size, the window's own framebuffer, which saves the copy. Shaders come from
// assets/shaders/<file>.vert and .frag; all are compiled when the device is made, so a missing
// or broken shader stops the start.

#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Shader.h"

namespace Engine {

class GlDevice final : public GraphicsDevice {
public:
    // Throws std::runtime_error naming the file when a shader is missing or fails to compile
    // (the compiler's message is logged with the file's name).
    // The dialect is the context's (Platform::Gl()); a test may compile the shaders for the other
    // one where the driver takes both.
    explicit GlDevice(std::filesystem::path shaderFolder = DefaultShaderFolder(),
                      GlDialect dialect = Platform::Gl());
    ~GlDevice() override;

    // shaders/ in the asset folder (AssetFolder::Root).
    static std::filesystem::path DefaultShaderFolder();

    const GlDialect& Dialect() const { return _dialect; }
    GraphicsBackend Backend() const override { return GraphicsBackend::OpenGL; }
    std::string Description() const override;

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
    void DrawRects(std::span<const RectPart> parts, Color color, const Texture* texture) override;
    Vector2Int ReadPixels(RenderTexture* source, RectInt rect, std::vector<uint8_t>& rgba) override;
    std::unique_ptr<IReadbackJob> StartReadback(RenderTexture& source) override;
    Vector2Int ScreenSize() const override { return _screenSize; }
    void Released(uint64_t textureId) override;

    // Copies the screen into the window's framebuffer (drawable size); the window then swaps.
    // Nothing to copy for a screen drawn into the window.
    void Present(Vector2Int drawableSize);
    // From the next frame on, a screen of exactly this size (the window's drawable size) is drawn
    // into the window's framebuffer; {0, 0}, the default: always into the offscreen one. The
    // window's framebuffer holds a frame only until the swap, has no alpha (read-backs give 255)
    // and flips rows, so a few pixels on triangle edges fall the other way: a run that reads the
    // screen after a swap or compares frames with the offscreen screen keeps the default.
    void DrawScreenIntoWindow(Vector2Int drawableSize);
    // Binds the screen framebuffer (for passes drawn by other code, such as Dear ImGui).
    void BindScreen();

    struct Program;

private:
    struct GpuTexture {
        unsigned texture = 0, fbo = 0, depth = 0;
        uint64_t version = 0;
        Vector2Int size{0};
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint64_t version = 0;
        int indexCount = 0;
        unsigned edges = 0;  // the triangles' edges as lines, made on first use without polygon modes
        uint64_t edgesVersion = 0;
        int edgeCount = 0;
    };
    Program& LoadProgram(const std::string& file);
    GpuTexture& Prepare(const Texture& texture);
    GpuMesh& Prepare(const Mesh& mesh);
    unsigned EdgesOf(const Mesh& mesh, GpuMesh& gpu);
    void BindTarget(RenderTexture* target);
    unsigned FramebufferOf(RenderTexture* target);
    void ApplyViewport();
    void BindTexture(int unit, const Texture* texture, bool& isAlpha);

    std::filesystem::path _folder;
    GlDialect _dialect;
    bool _edgesOnly = false;  // DrawMesh draws the triangles' edges (a wireframe without polygon modes)
    std::map<std::string, std::unique_ptr<Program>> _programs;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    unsigned _white = 0;
    unsigned _screenFbo = 0, _screenColor = 0, _screenDepth = 0;
    Vector2Int _screenFboSize{0};
    Vector2Int _window{0};   // drawable size of a window the screen is drawn into
    bool _inWindow = false;  // this frame's screen is the window's framebuffer
    unsigned _dynamicVao = 0, _dynamicVbo = 0;
    std::vector<float> _rectVertices;  // DrawRects' vertices, kept to save an allocation a call
    Vector2Int _screenSize{0};
    RenderTexture* _target = nullptr;
    RectInt _viewport{0, 0, 1, 1};
    ViewState _view;
};

}  // namespace Engine
