/*
 * Queues screenshot paths in state held by the current Context and turns them into PNG files when
 * ServePending runs after the frame is drawn. CaptureNow skips the queue and writes at once. Both
 * go through ReadScreen, which reads the device's whole screen and forces it opaque. A served path
 * ends in either the Saved or the Failed event.
 */
#include "engine/render/ScreenCapture.h"

#include <fmt/format.h>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/GraphicsDevice.h"

namespace Engine {

namespace {
struct CaptureState {
    std::vector<std::filesystem::path> pending;
    Event<const std::filesystem::path&> saved, failed;
};
CaptureState& State() {
    return Context::Current().Get<CaptureState>();
}
std::vector<std::filesystem::path>& Pending() {
    return State().pending;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(std::filesystem::path path) {
    Pending().push_back(std::move(path));
}

Event<const std::filesystem::path&>& ScreenCapture::Saved() {
    return State().saved;
}

Sink<const std::filesystem::path&> ScreenCapture::OnSaved() {
    return Saved();
}

Event<const std::filesystem::path&>& ScreenCapture::Failed() {
    return State().failed;
}

Sink<const std::filesystem::path&> ScreenCapture::OnFailed() {
    return Failed();
}

std::vector<uint8_t> ScreenCapture::ReadScreen(Vector2Int& size) {
    GraphicsDevice& device = GraphicsDevice::Current();
    const Vector2Int screen = device.ScreenSize();
    std::vector<uint8_t> rgba;
    size = device.ReadPixels(nullptr, {0, 0, screen.x, screen.y}, rgba);
    // Blending leaves the back buffer's alpha below 1 where transparent things were drawn;
    // a viewer would show those pixels washed out.
    MakeOpaque(rgba);
    return rgba;
}

bool ScreenCapture::CaptureNow(const std::filesystem::path& path) {
    Vector2Int size;
    const std::vector<uint8_t> rgba = ReadScreen(size);
    return WritePng(path, size.x, size.y, rgba);
}

void ScreenCapture::ServePending() {
    // The list is taken out before events are raised, so a handler that calls CaptureScreenshot
    // queues for the next call instead of changing the list being looped over. The clear is needed
    // because a moved-from vector's content is unspecified.
    auto pending = std::move(Pending());
    Pending().clear();
    if (pending.empty()) return;
    Vector2Int size;
    // One read serves the whole queue, so two requests in a frame get the same picture.
    const std::vector<uint8_t> rgba = ReadScreen(size);
    for (const auto& path : pending) {
        if (const auto written = WriteNewPng(path, size.x, size.y, rgba)) {
            Log::Info(fmt::format("Photo saved: {}", written->string()));
            Platform::Offer(*written);
            Saved().Invoke(*written);
        } else {
            Failed().Invoke(path);
        }
    }
}

int ScreenCapture::PendingCount() {
    return static_cast<int>(Pending().size());
}

}  // namespace Engine
