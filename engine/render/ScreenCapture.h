#pragma once
// Screen capture to PNG. CaptureScreenshot asks for the picture of the current frame, written
// once the frame has been drawn completely (cameras, canvases and GUI); CaptureNow writes what
// the screen holds at the call.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/math/Types.h"

namespace Engine {

class ScreenCapture {
public:
    static void CaptureScreenshot(std::filesystem::path path);
    static bool CaptureNow(const std::filesystem::path& path);
    // The screen as RGBA8, rows from the top.
    static std::vector<uint8_t> ReadScreen(Vector2Int& size);
    // Writes the pictures asked for during the frame (the render pipeline calls it).
    static void ServePending();
    static int PendingCount();
};

}  // namespace Engine
