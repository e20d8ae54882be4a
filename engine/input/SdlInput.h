#pragma once
// Input from SDL: mouse and touch as one pointer stream (a touch drives the pointer; only the
// first finger counts; the mouse events SDL makes up from touches are ignored), positions in
// drawable pixels with the origin at the bottom left, and keyboard keys. The window hands it
// SDL's events as they come (it is one of the window's sinks); the runtime's poll at the start
// of a frame applies them.

#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Types.h"
#include "engine/platform/Window.h"

union SDL_Event;

namespace Engine {

class SdlInput final : public IInputSource, public WindowEventSink {
public:
    // The window's size in points and its drawable size in pixels, for the conversion.
    void SetGeometry(Vector2Int windowPoints, Vector2Int drawablePixels);
    // Queues an event for the next poll (events that are not input are ignored).
    void Push(const SDL_Event& event);
    void Poll(InputState& state) override;
    void TakeEvent(const SDL_Event& event) override { Push(event); }

    // A window point (top-left origin) as a drawable pixel (bottom-left origin).
    static Vector2 ToDrawable(Vector2 windowPoint, Vector2Int windowPoints, Vector2Int drawablePixels);
    // A touch position (0..1 across the window, top-left origin) as a drawable pixel.
    static Vector2 TouchToDrawable(Vector2 normalized, Vector2Int drawablePixels);
    static KeyCode MapKey(int sdlKeycode);

private:
    struct Pending {
        enum Kind { Down, Move, Up, KeyDown, KeyUp, Scroll } kind;
        Vector2 position{0};
        KeyCode key = KeyCode::None;
    };
    std::vector<Pending> _pending;
    Vector2Int _window{540, 960};
    Vector2Int _drawable{540, 960};
    bool _fingerDown = false;
    int64_t _finger = 0;
    bool _touchSeen = false;
};

}  // namespace Engine
