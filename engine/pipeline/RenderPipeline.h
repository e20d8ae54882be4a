#pragma once
// The render pipeline: one frame's drawing, in the engine's order. Cameras in depth order into
// their targets (mask cameras into render textures, the main camera to the screen), gizmos
// when debug drawing is on, the canvases, then the immediate-mode GUI pass (DrawGui); then the
// read-backs that arrived are completed and asked-for screenshots written.
//
// Install it with runtime.SetRenderPipeline(std::make_shared<RenderPipeline>()). Without a
// pipeline the runtime draws nothing and asynchronous read-backs never complete.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class Camera;
class GraphicsDevice;
class Renderer;

class RenderPipeline : public IRenderPipeline {
public:
    // nullptr: the current device (GraphicsDevice::Current()) at each frame.
    explicit RenderPipeline(std::shared_ptr<GraphicsDevice> device = nullptr);

    void RenderFrame(Runtime& runtime) override;
    bool MayDrawScreen() const override;

    // Draws one camera now (also usable outside a frame, e.g. by tools and tests).
    void RenderCamera(GraphicsDevice& device, const Camera& camera);

    // Called with the GUI labels of the frame once DrawGui hooks have run; the default draws
    // them with the engine's font. The GL window replaces it with its Dear ImGui pass.
    using GuiPresenter = std::function<void(GraphicsDevice&)>;
    void SetGuiPresenter(GuiPresenter presenter) { _guiPresenter = std::move(presenter); }
    // Runs after everything else has been drawn (debug overlays).
    void SetOverlay(std::function<void(GraphicsDevice&)> overlay) { _overlay = std::move(overlay); }

    // On a device that skips the screen (the headless one), asked at each frame's drawing: true
    // draws that frame's screen all the same (a screenshot of the last frame of a run).
    void SetScreenWanted(std::function<bool(const Runtime&)> wanted) { _screenWanted = std::move(wanted); }
    // Whether the last frame drew the screen.
    bool DrewScreen() const { return _drewScreen; }

    GraphicsDevice& Device() const;
    int FramesRendered() const { return _frames; }

    // Draws the labels of the last GUI pass with the engine's font.
    static void DrawGuiLabels(GraphicsDevice& device);

private:
    struct DrawList {
        std::vector<Renderer*> opaque, transparent;
    };
    static DrawList Collect(const Camera& camera);
    void Draw(GraphicsDevice& device, const Camera& camera, const DrawList& list);
    void DrawGizmos(Runtime& runtime, GraphicsDevice& device);

    std::shared_ptr<GraphicsDevice> _device;
    GuiPresenter _guiPresenter;
    std::function<void(GraphicsDevice&)> _overlay;
    std::function<bool(const Runtime&)> _screenWanted;
    bool _drewScreen = false;
    int _frames = 0;
};

}  // namespace Engine
