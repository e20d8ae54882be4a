#pragma once
// Input sources and the game's read of the running runtime's input state: a scripted source
// for tests, autoplay and replays (the SDL one is in SdlInput.h).

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/InputState.h"
#include "engine/math/Types.h"

namespace Engine {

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
