/*
 * Translates SDL events into one ordered queue of pointer, key and scroll entries and applies them
 * to the InputState at the next poll. Push filters each event and converts its position at once,
 * using the geometry set by then, so SetGeometry has to come before the events it should affect.
 * Poll replays the queue in arrival order and empties it. The finger fields last across polls,
 * because a touch can span many frames.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

namespace Engine {

void SdlInput::SetGeometry(Vector2Int windowPoints, Vector2Int drawablePixels) {
    // Sizes are raised to at least 1 so that a zero-sized window cannot lead to a division by
    // zero.
    _window = glm::max(windowPoints, Vector2Int(1));
    _drawable = glm::max(drawablePixels, Vector2Int(1));
}

Vector2 SdlInput::ToDrawable(Vector2 p, Vector2Int window, Vector2Int drawable) {
    // For a 540x960 window with a 1080x1920 drawable the scale is 2, so the point (100,200)
    // becomes (200, 1920 - 400) = (200,1520).
    const Vector2 scale = Vector2(drawable) / Vector2(glm::max(window, Vector2Int(1)));
    return {p.x * scale.x, static_cast<float>(drawable.y) - p.y * scale.y};
}

Vector2 SdlInput::TouchToDrawable(Vector2 n, Vector2Int drawable) {
    // On a 1080x1920 drawable, the touch (0.25,0.25) becomes (270,1440); y is flipped while still
    // normalized.
    return {n.x * static_cast<float>(drawable.x), (1.0f - n.y) * static_cast<float>(drawable.y)};
}

KeyCode SdlInput::MapKey(int k) {
    // The offset is carried over, so SDLK_c becomes KeyCode::A + 2. The letters, digits and
    // function keys in KeyCode must therefore stay consecutive and in SDL's order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            // Push drops keys that map to None, so a new key needs an entry here before it can
            // reach the game.
            return KeyCode::None;
    }
}

void SdlInput::Push(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive a second time as made-up mouse events: one stream is read.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            _pending.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Pending::Down : Pending::Up,
                                ToDrawable({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                           _window, _drawable)});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Motion is queued whether or not a button is held, so the pointer also follows a
            // hovering mouse.
            _pending.push_back(
                {Pending::Move, ToDrawable({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                           _window, _drawable)});
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // The position field carries the wheel amounts here, so they are not converted to
            // pixels.
            _pending.push_back(
                {Pending::Scroll, {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}});
            return;
        case SDL_FINGERDOWN:
            // Set before the early return, so an ignored second finger counts as seen touch too.
            _touchSeen = true;
            if (_fingerDown) return;  // only the first finger counts
            _fingerDown = true;
            _finger = e.tfinger.fingerId;
            _pending.push_back({Pending::Down, TouchToDrawable({e.tfinger.x, e.tfinger.y}, _drawable)});
            return;
        case SDL_FINGERMOTION:
            if (!_fingerDown || e.tfinger.fingerId != _finger) return;
            _pending.push_back({Pending::Move, TouchToDrawable({e.tfinger.x, e.tfinger.y}, _drawable)});
            return;
        case SDL_FINGERUP:
            // Only the tracked finger can end the press. If it lifts while a second finger rests
            // on the screen, that second finger stays ignored, and the next finger to land takes
            // over the pointer.
            if (!_fingerDown || e.tfinger.fingerId != _finger) return;
            _fingerDown = false;
            _pending.push_back({Pending::Up, TouchToDrawable({e.tfinger.x, e.tfinger.y}, _drawable)});
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats key-down events while a key is held; dropping them leaves one press for
            // each physical press.
            if (e.key.repeat) return;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key != KeyCode::None)
                _pending.push_back({e.type == SDL_KEYDOWN ? Pending::KeyDown : Pending::KeyUp, {}, key});
            return;
        }
        default:
            return;
    }
}

void SdlInput::Poll(InputState& state) {
    // Latched: once a touch has been seen, each poll sets this again, and nothing here clears it.
    if (_touchSeen) state.touchSupported = true;
    for (const Pending& p : _pending) {
        switch (p.kind) {
            case Pending::Down:
                state.PointerDown(p.position);
                break;
            case Pending::Move:
                state.PointerMove(p.position);
                break;
            case Pending::Up:
                state.PointerUp(p.position);
                break;
            case Pending::KeyDown:
                state.Press(p.key);
                break;
            case Pending::KeyUp:
                state.Release(p.key);
                break;
            case Pending::Scroll:
                // Adds up, so wheel steps of 1 and 2 between two polls give 3.
                state.scrollDelta += p.position;
                break;
        }
    }
    // Without this the same events would be applied again at the next poll.
    _pending.clear();
}

}  // namespace Engine
