/*
 * Tests how SDL events turn into the engine's input state. Events are built by hand and pushed
 * into SdlInput, so no window or real device is needed. Each call of Frame opens a new input frame
 * and polls the pushed events into the state, which the test then reads. Several events pushed
 * before one Frame therefore count as happening in the same frame.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"

using namespace Engine;

namespace {

// SDL_Event is a union, so the fields must be written to the member that fits the type. Anything
// but motion is filled in as a left button event.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// Finger positions are fractions of the window, not window points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 540 x 960 window on a screen of twice the density: 1080 x 1920 drawable pixels.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() { input.SetGeometry({540, 960}, {1080, 1920}); }
    void Frame() {
        // The new frame is opened before polling, so that the presses and releases polled belong
        // to it.
        state.BeginFrame();
        input.Poll(state);
    }
    SdlInput input;
    InputState state;
};

TEST_F(SdlInputTest, MousePointsBecomeDrawablePixelsFromTheBottomLeft) {
    input.Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    Frame();
    EXPECT_TRUE(state.pointer.down);
    // The scale is 2 and y is flipped: the top left corner (0, 0) becomes (0, 1920 - 0).
    EXPECT_EQ(state.pointerPosition, Vector2(0, 1920));
    input.Push(Mouse(SDL_MOUSEMOTION, 540, 960));
    Frame();
    EXPECT_TRUE(state.pointer.held);
    EXPECT_FALSE(state.pointer.down);
    EXPECT_EQ(state.pointerPosition, Vector2(1080, 0));
    input.Push(Mouse(SDL_MOUSEBUTTONUP, 135, 240));
    Frame();
    EXPECT_TRUE(state.pointer.up);
    EXPECT_EQ(state.pointerPosition, Vector2(270, 1440));
}

TEST_F(SdlInputTest, TouchesDriveThePointerOnceAndOnlyTheFirstFingerCounts) {
    input.Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    input.Push(Mouse(SDL_MOUSEBUTTONDOWN, 135, 240, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
    input.Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));                    // a second finger
    Frame();
    EXPECT_TRUE(state.pointer.down);
    // A quarter of the way in from the top left is (0.25 * 1080, 1920 - 0.25 * 1920) = (270,
    // 1440). The second finger would have given (972, 192).
    EXPECT_EQ(state.pointerPosition, Vector2(270, 1440));
    EXPECT_TRUE(state.touchSupported);
    input.Push(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    // Lifting the second finger must not release the pointer while the first is still down.
    input.Push(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    Frame();
    EXPECT_TRUE(state.pointer.held);
    EXPECT_FALSE(state.pointer.up);
    EXPECT_EQ(state.pointerPosition, Vector2(270, 1440));
    input.Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    // The copied release comes before the finger's own, at the same point; the frame must still
    // end in one release at (540, 960).
    input.Push(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
    input.Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_TRUE(state.pointer.up);
    EXPECT_EQ(state.pointerPosition, Vector2(540, 960));
}

TEST_F(SdlInputTest, KeysTheGameReadsAreMapped) {
    for (auto [sdl, key] : {std::pair{SDLK_SPACE, KeyCode::Space},
                            {SDLK_r, KeyCode::R},
                            {SDLK_ESCAPE, KeyCode::Escape},
                            {SDLK_p, KeyCode::P},
                            {SDLK_F11, KeyCode::F11},
                            {SDLK_F12, KeyCode::F12},
                            {SDLK_AC_BACK, KeyCode::Back}})
        EXPECT_EQ(SdlInput::MapKey(sdl), key);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_SPACE;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    // Press and release fall in one frame: both edges must show although the key is no longer
    // held, or a quick tap would be lost.
    input.Push(down);
    input.Push(up);
    Frame();
    const ButtonState& space = state.keys[static_cast<size_t>(KeyCode::Space)];
    EXPECT_TRUE(space.down);
    EXPECT_TRUE(space.up);
    EXPECT_FALSE(space.held);
}

}  // namespace
