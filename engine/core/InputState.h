#pragma once
// Input state as the game reads it: one pointer (the mouse, or the first finger on a touch
// screen) in drawable pixels with the origin at the bottom left, and keyboard keys, each with
// "went down this frame", "held" and "went up this frame". A source (SDL, or a script) fills it
// at the start of every frame; the runtime owns it, so it lives beside the runtime.

#include <array>
#include <cstdint>

#include "engine/math/Types.h"

namespace Engine {

enum class KeyCode : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Back,  // the back key of phones and remote controls
    Count
};

struct ButtonState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

struct InputState {
    ButtonState pointer;
    Vector2 pointerPosition{0};
    Vector2 scrollDelta{0};
    std::array<ButtonState, static_cast<size_t>(KeyCode::Count)> keys{};
    bool pointerPresent = true;   // a mouse (or emulated mouse) is there
    bool touchSupported = false;  // the device has a touch screen
    bool multiTouchEnabled = false;
    bool simulateMouseWithTouches = true;

    // Clears the per-frame edges; held states and positions carry over.
    void BeginFrame();
    void Press(KeyCode key);
    void Release(KeyCode key);
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void PointerUp() { PointerUp(pointerPosition); }
};

// Fills the input state once per frame, at the frame's start.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Poll(InputState& state) = 0;
};

}  // namespace Engine
