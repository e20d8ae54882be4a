/*
 * Turns the scene's cameras and renderers into draw calls on a graphics device. For each camera,
 * Collect filters the live renderers into opaque and transparent lists, and Draw binds the target,
 * clears it and renders them; RenderCamera takes the same path outside a frame. RenderFrame first
 * settles whether the screen is drawn at all. When it is not, cameras with a render texture, the
 * game's GUI hooks, read-backs and captures still run, and only the screen's own drawing is left
 * out.
 */
#include "engine/pipeline/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Primitives.h"
#include "engine/render/Readback.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

RenderPipeline::RenderPipeline(std::shared_ptr<GraphicsDevice> device) : _device(std::move(device)) {}

GraphicsDevice& RenderPipeline::Device() const {
    return _device ? *_device : GraphicsDevice::Current();
}

namespace {
// Rounds the edges, not the size, so that neighbouring viewports meet without a gap or overlap.
// One from 0 to 100.5 ends at pixel 101, and the next, from 100.5 to 201, starts there and is 100
// wide; rounding its width would give 101.
RectInt PixelViewport(const Camera& camera) {
    const Rect r = camera.PixelRect();
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.XMax())), y1 = static_cast<int>(std::lround(r.YMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

ViewState ViewOf(const Camera& camera) {
    ViewState v;
    v.view = camera.WorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.position = camera.GetTransform().Position();
    return v;
}

// Whether a camera with nothing to draw still leaves a mark: a colour clear shows, and a depth
// clear matters to a later camera that draws into the same target this frame. A mask camera
// whose cleaners have gone costs nothing this way.
bool Observable(const std::vector<Camera*>& cameras, size_t index) {
    const Camera& camera = *cameras[index];
    if (camera.ClearFlags() == CameraClearFlags::SolidColor) return true;
    if (camera.ClearFlags() == CameraClearFlags::Nothing) return false;
    // Only cameras after this one count, since an earlier one has finished with the target.
    // Whether the later camera has anything to draw is not checked.
    for (size_t later = index + 1; later < cameras.size(); ++later)
        if (cameras[later]->TargetTexture() == camera.TargetTexture()) return true;
    return false;
}

// Only a SoftwareDevice can skip the screen; for other devices the cast gives null and the answer
// is false.
bool SkipsScreen(GraphicsDevice& device) {
    auto* software = dynamic_cast<SoftwareDevice*>(&device);
    return software && !software->DrawsToScreen();
}

// A mesh given with the command wins over its shape; without one, shapes other than the sphere are
// drawn as a box.
const Mesh& GizmoMesh(const GizmoCommand& c) {
    if (c.mesh) return *c.mesh;
    return c.shape == GizmoCommand::Shape::Sphere ? *Primitives::Sphere() : *Primitives::Box();
}
}  // namespace

RenderPipeline::DrawList RenderPipeline::Collect(const Camera& camera) {
    DrawList list;
    for (RenderSystem* system : RenderSystem::Live()) {
        for (Renderer* r : system->Renderers()) {
            const int layer = r->Layer();
            // The range test must come first, because shifting a 32-bit value by 32 or more is
            // undefined. With a mask of 9 (bits 0 and 3), layer 3 tests 8 and stays, while layer 1
            // tests 2 and is dropped. Nothing here tests whether the renderer is in view.
            if (layer < 0 || layer > 31 || !(static_cast<uint32_t>(camera.CullingMask()) & (1u << layer)))
                continue;
            if (!r->Material()) continue;
            (r->IsTransparent() ? list.transparent : list.opaque).push_back(r);
        }
    }
    // Blended ones go back to front.
    const Vector3 eye = camera.GetTransform().Position();
    // Distance runs from the camera to the centre of the bounds. The stable sort keeps renderers
    // at equal distance in the order they were collected, so they don't swap places from frame to
    // frame.
    std::stable_sort(
        list.transparent.begin(), list.transparent.end(), [&](const Renderer* a, const Renderer* b) {
            return glm::distance(a->WorldBounds().center, eye) > glm::distance(b->WorldBounds().center, eye);
        });
    return list;
}

void RenderPipeline::RenderCamera(GraphicsDevice& device, const Camera& camera) {
    Draw(device, camera, Collect(camera));
}

// The target, viewport and view are set before the clear and the renderers, which rely on them.
// Opaque renderers go first so that blended ones mix with what is already behind them.
void RenderPipeline::Draw(GraphicsDevice& device, const Camera& camera, const DrawList& list) {
    RenderTexture* target = camera.TargetTexture().get();
    device.SetRenderTarget(target);
    device.SetViewport(PixelViewport(camera));
    device.SetView(ViewOf(camera));
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor:
            device.Clear(true, true, camera.BackgroundColor());
            break;
        case CameraClearFlags::Depth:
            device.Clear(false, true, camera.BackgroundColor());
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    for (Renderer* r : list.opaque) r->Render(device, camera);
    for (Renderer* r : list.transparent) r->Render(device, camera);
}

void RenderPipeline::DrawGizmos(Runtime& runtime, GraphicsDevice& device) {
    // The hooks run even when there turns out to be no camera to draw for; the commands they
    // record between BeginPass and EndPass are read below.
    Gizmos::BeginPass();
    runtime.InvokeDrawGizmos();
    Gizmos::EndPass();
    const Camera* camera = Camera::Main();
    // Gizmos go to the screen as the main camera sees it, so a main camera that renders into a
    // texture shows none.
    if (!camera || camera->TargetTexture() || Gizmos::Commands().empty()) return;
    device.SetRenderTarget(nullptr);
    device.SetViewport(PixelViewport(*camera));
    device.SetView(ViewOf(*camera));
    for (const GizmoCommand& c : Gizmos::Commands()) {
        switch (c.kind) {
            case GizmoCommand::Kind::Line: {
                const Vector3 points[2] = {c.from, c.to};
                device.DrawLines(points, c.color, true);
                break;
            }
            case GizmoCommand::Kind::Mesh:
                device.DrawMeshColored(GizmoMesh(c), c.transform, c.color, false);
                break;
            case GizmoCommand::Kind::WireMesh:
                device.DrawMeshColored(GizmoMesh(c), c.transform, c.color, true);
                break;
        }
    }
}

void RenderPipeline::DrawGuiLabels(GraphicsDevice& device) {
    const auto& labels = Gui::Labels();
    if (labels.empty()) return;
    device.SetRenderTarget(nullptr);
    device.SetViewport({0, 0, Screen::Width(), Screen::Height()});
    const float height = static_cast<float>(Screen::Height());
    for (const GuiLabel& l : labels) {
        // GUI rectangles start at the top left.
        if (l.style.background.a > 0) {
            const Rect b = Gui::BackingRect(l);
            device.DrawRect({b.x, height - b.y - b.height, b.width, b.height}, l.style.background);
        }
        // Drawing counts y from the bottom, so the rectangle is flipped: on a screen 600 high, a
        // label at y 10 with height 20 starts at 570. The text follows the background so that it
        // lands on top.
        const Rect r{l.rect.x, height - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
        Font::Default().Draw(device, l.text, static_cast<float>(l.style.fontSize), r, l.style.alignment,
                             l.style.textColor);
    }
}

// There is no Runtime here to ask the rule with, so having one set counts as yes. RenderFrame may
// still skip the frame afterwards.
bool RenderPipeline::MayDrawScreen() const {
    // A screen-wanted rule may want any frame; a capture asked for draws its frame.
    return !SkipsScreen(Device()) || _screenWanted || ScreenCapture::PendingCount() > 0;
}

void RenderPipeline::RenderFrame(Runtime& runtime) {
    GraphicsDevice& device = Device();
    device.BeginFrame(Screen::Size());
    // A screenshot asked for during the frame needs the screen drawn even on a headless run.
    const bool skips = SkipsScreen(device);
    // The order of the tests matters: the rule is asked only on a device that skips the screen and
    // when no capture is pending, so it can't count on a call in every frame.
    const bool skipScreen =
        skips && ScreenCapture::PendingCount() == 0 && !(_screenWanted && _screenWanted(runtime));
    _drewScreen = !skipScreen;
    // The headless device draws nothing to a screen it skips: it draws this frame's.
    auto* software = dynamic_cast<SoftwareDevice*>(&device);
    const bool forced = skips && !skipScreen && software;
    // Switched back after EndFrame; otherwise SkipsScreen would answer false from the next frame
    // on and each later frame would be drawn.
    if (forced) software->SetDrawToScreen(true);
    const std::vector<Camera*> cameras = Camera::AllCameras();
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Camera& camera = *cameras[i];
        if (!camera.TargetTexture() && skipScreen) continue;
        DrawList list = Collect(camera);
        // An empty camera is dropped only when its clear would go unnoticed too.
        if (list.opaque.empty() && list.transparent.empty() && !Observable(cameras, i)) continue;
        Draw(device, camera, list);
    }
    if (runtime.Settings().debugDraw) DrawGizmos(runtime, device);
    if (!skipScreen) UiSystem::DrawCanvases(device);
    // The GUI pass runs without a screen as well, so game code in the hooks behaves the same on a
    // headless run.
    Gui::BeginPass();
    runtime.InvokeDrawGui();
    Gui::EndPass();
    if (!skipScreen) {
        if (_guiPresenter)
            _guiPresenter(device);
        else
            DrawGuiLabels(device);
        if (_overlay) _overlay(device);
    }
    // The last camera may have left its texture bound, so the screen is selected again before
    // read-backs and captures are served. Captures come after all drawing, the overlay included.
    device.SetRenderTarget(nullptr);
    AsyncReadback::Update();
    ScreenCapture::ServePending();
    device.EndFrame();
    if (forced) software->SetDrawToScreen(false);
    ++_frames;
}

}  // namespace Engine
