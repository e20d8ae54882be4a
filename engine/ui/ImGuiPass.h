#pragma once
// The immediate-mode GUI pass on the GL window, over Dear ImGui: the labels that DrawGui hooks
// asked for this frame are drawn with DejaVu Sans at their pixel size, colour and alignment.
// Headless and software runs draw the same labels with the engine's own font instead.

#include <memory>

#include "engine/platform/Window.h"

union SDL_Event;

namespace Engine {

class GlDevice;

// One of the window's event sinks: it takes the window's events for the GUI from the start.
class ImGuiPass final : public WindowEventSink {
public:
    // Throws std::runtime_error naming the font file when it cannot be loaded.
    explicit ImGuiPass(Window& window);
    ~ImGuiPass();
    ImGuiPass(const ImGuiPass&) = delete;
    ImGuiPass& operator=(const ImGuiPass&) = delete;

    void TakeEvent(const SDL_Event& event) override;
    // Draws this frame's labels onto the device's screen.
    void Present(GlDevice& device);

private:
    Window& _window;
    void* _font = nullptr;
};

}  // namespace Engine
