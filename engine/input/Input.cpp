/*
 * Plays scripted input into an InputState and answers input queries. ScriptedInput gathers actions
 * into a queue of frames, and each Poll takes one frame off the front and applies its actions in
 * order. The Input functions read the running runtime's state, or an idle one held by the context
 * when no runtime runs.
 */
#include "engine/input/Input.h"

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"

namespace Engine {

// Gives the frame that new actions join. A sealed last frame takes no more, so a new one is opened
// after it.
std::vector<ScriptedInput::Action>& ScriptedInput::Current() {
    if (_sealed || _frames.empty()) {
        _frames.emplace_back();
        _sealed = false;
    }
    return _frames.back();
}

ScriptedInput& ScriptedInput::PointerDown(Vector2 p) {
    Current().push_back({Action::Down, p});
    return *this;
}
ScriptedInput& ScriptedInput::PointerMove(Vector2 p) {
    Current().push_back({Action::Move, p});
    return *this;
}
ScriptedInput& ScriptedInput::PointerUp() {
    Current().push_back({Action::Up});
    return *this;
}
ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    Current().push_back({Action::KeyPress, {}, key});
    return *this;
}
ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    Current().push_back({Action::KeyRelease, {}, key});
    return *this;
}
// The press and release fall in successive frames, so a poll sees the key held between them. The
// release frame stays open, and actions added next join it.
ScriptedInput& ScriptedInput::Tap(KeyCode key) {
    KeyDown(key);
    NextFrame();
    KeyUp(key);
    return *this;
}
ScriptedInput& ScriptedInput::NextFrame() {
    // The first call only seals the open frame; a further call adds an empty one. KeyDown,
    // NextFrame, NextFrame, KeyUp gives three frames: press, nothing, release.
    if (_sealed) _frames.emplace_back();
    _sealed = true;
    return *this;
}

void ScriptedInput::Poll(InputState& state) {
    // Runs before the queue is checked, so actions the driver adds to an empty script are played
    // in this same poll.
    if (_driver) _driver(*this, state);
    if (_frames.empty()) return;
    const std::vector<Action> actions = std::move(_frames.front());
    _frames.pop_front();
    // With the script used up, the next NextFrame then adds an idle frame instead of merely
    // sealing.
    if (_frames.empty()) _sealed = true;
    for (const Action& a : actions) {
        switch (a.kind) {
            case Action::Down:
                state.PointerDown(a.position);
                break;
            case Action::Move:
                state.PointerMove(a.position);
                break;
            case Action::Up:
                state.PointerUp();
                break;
            case Action::KeyPress:
                state.Press(a.key);
                break;
            case Action::KeyRelease:
                state.Release(a.key);
                break;
        }
    }
}

namespace {
// What is read with no runtime running: nothing held, nothing pressed.
struct NoInput {
    InputState state;
};
InputState& State() {
    Runtime* r = Runtime::TryCurrent();
    return r ? r->Input() : Context::Current().Get<NoInput>().state;
}
}  // namespace

// Only button 0 is backed by the pointer; other numbers read as not pressed.
bool Input::GetMouseButton(int b) {
    return b == 0 && State().pointer.held;
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && State().pointer.down;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && State().pointer.up;
}
Vector2 Input::MousePosition() {
    return State().pointerPosition;
}
Vector2 Input::MouseScrollDelta() {
    return State().scrollDelta;
}
bool Input::MousePresent() {
    return State().pointerPresent;
}
bool Input::TouchSupported() {
    return State().touchSupported;
}
bool Input::MultiTouchEnabled() {
    return State().multiTouchEnabled;
}
void Input::SetMultiTouchEnabled(bool e) {
    State().multiTouchEnabled = e;
}
bool Input::SimulateMouseWithTouches() {
    return State().simulateMouseWithTouches;
}
void Input::SetSimulateMouseWithTouches(bool e) {
    State().simulateMouseWithTouches = e;
}
bool Input::GetKey(KeyCode k) {
    return State().keys[static_cast<size_t>(k)].held;
}
bool Input::GetKeyDown(KeyCode k) {
    return State().keys[static_cast<size_t>(k)].down;
}
bool Input::GetKeyUp(KeyCode k) {
    return State().keys[static_cast<size_t>(k)].up;
}
bool Input::AnyKeyDown() {
    for (const auto& k : State().keys)
        if (k.down) return true;
    // A pointer press counts as a key here.
    return State().pointer.down;
}

}  // namespace Engine
