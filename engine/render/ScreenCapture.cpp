#include "engine/render/ScreenCapture.h"

#include "engine/platform/Screenshot.h"
#include "engine/render/GraphicsDevice.h"

namespace Engine {

namespace {
std::vector<std::filesystem::path>& Pending() {
    static std::vector<std::filesystem::path> pending;
    return pending;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(std::filesystem::path path) {
    Pending().push_back(std::move(path));
}

std::vector<uint8_t> ScreenCapture::ReadScreen(Vector2Int& size) {
    GraphicsDevice& device = GraphicsDevice::Current();
    const Vector2Int screen = device.ScreenSize();
    std::vector<uint8_t> rgba;
    size = device.ReadPixels(nullptr, {0, 0, screen.x, screen.y}, rgba);
    return rgba;
}

bool ScreenCapture::CaptureNow(const std::filesystem::path& path) {
    Vector2Int size;
    const std::vector<uint8_t> rgba = ReadScreen(size);
    return WritePng(path, size.x, size.y, rgba);
}

void ScreenCapture::ServePending() {
    auto pending = std::move(Pending());
    Pending().clear();
    if (pending.empty()) return;
    Vector2Int size;
    const std::vector<uint8_t> rgba = ReadScreen(size);
    for (const auto& path : pending) WritePng(path, size.x, size.y, rgba);
}

int ScreenCapture::PendingCount() {
    return static_cast<int>(Pending().size());
}

}  // namespace Engine
