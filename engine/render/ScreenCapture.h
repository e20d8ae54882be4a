#pragma once
// Screen capture to PNG. CaptureScreenshot asks for the picture of the current frame, written
// once the frame has been drawn completely (cameras, canvases and GUI) under a name that
// never replaces another file; CaptureNow writes what the screen holds at the call to exactly
// the path given. Captures are opaque.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace Engine {

class ScreenCapture {
public:
    static void CaptureScreenshot(std::filesystem::path path);
    static bool CaptureNow(const std::filesystem::path& path);
    // The screen as opaque RGBA8, rows from the top.
    static std::vector<uint8_t> ReadScreen(Vector2Int& size);
    // Writes the pictures asked for during the frame (the render pipeline calls it).
    static void ServePending();
    static int PendingCount();
    // Raised with the file each CaptureScreenshot actually wrote (its name may carry a counter).
    // Class-wide: a subscriber removes its handler when it goes.
    static Sink<const std::filesystem::path&> OnSaved();
    // Raised with the path asked for when a CaptureScreenshot could not be written (logged too).
    static Sink<const std::filesystem::path&> OnFailed();

private:
    static Event<const std::filesystem::path&>& Saved();
    static Event<const std::filesystem::path&>& Failed();
};

}  // namespace Engine
