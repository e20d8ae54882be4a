#pragma once
// Writing pictures to PNG files (stb_image_write).

#include <cstdint>
#include <filesystem>
#include <span>

namespace Engine {

// Writes RGBA8 pixels, rows from the top, as a PNG. Creates the folder if needed. Logs and
// returns false on failure (bad size, short buffer, unwritable path).
bool WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgbaTopFirst);

// The folder F12 screenshots go to: <data>/screenshots.
std::filesystem::path ScreenshotFolder();

}  // namespace Engine
