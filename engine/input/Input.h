#pragma once
// Input state as the game reads it: one pointer (the mouse, or the first finger on a touch
// screen) in drawable pixels with the origin at the bottom left, and keyboard keys, each with
// "went down this frame", "held" and "went up this frame". A source (SDL, or a script) fills it
// at the start of every frame.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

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

// A source fed by code: tests, autoplay and replays queue pointer and key events; each Poll
// applies what was queued for that frame. Press and release in the same frame both count.
class ScriptedInput final : public IInputSource {
public:
    ScriptedInput& PointerDown(Vector2 position);
    ScriptedInput& PointerMove(Vector2 position);
    ScriptedInput& PointerUp();
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    // Key down now and up on the following frame.
    ScriptedInput& Tap(KeyCode key);
    // Ends the batch of events that belong to one frame; later events go to the next poll.
    ScriptedInput& NextFrame();
    // Called at every poll before the queue is read; autoplay drives the pointer from it.
    void SetDriver(std::function<void(ScriptedInput&, const InputState&)> driver) {
        _driver = std::move(driver);
    }
    bool Idle() const { return _frames.empty(); }

    void Poll(InputState& state) override;

private:
    struct Action {
        enum Kind { Down, Move, Up, KeyPress, KeyRelease } kind;
        Vector2 position{0};
        KeyCode key = KeyCode::None;
    };
    std::vector<Action>& Current();
    std::deque<std::vector<Action>> _frames;
    bool _sealed = true;
    std::function<void(ScriptedInput&, const InputState&)> _driver;
};

// The game's read of the current input (the running runtime's state).
class Input {
public:
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();
    static bool MousePresent();
    static bool TouchSupported();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool enabled);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKeyDown();
};

}  // namespace Engine
