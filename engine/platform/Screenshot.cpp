#include "engine/platform/Screenshot.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace Engine {

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error(fmt::format("Can't write {}: no picture of {}x{} pixels", path.string(), width, height));
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error(fmt::format("Can't write {}", path.string()));
        return false;
    }
    return true;
}

std::filesystem::path ScreenshotFolder() {
    return Application::DataPath() / "screenshots";
}

}  // namespace Engine
