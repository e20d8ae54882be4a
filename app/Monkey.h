#pragma once
// --monkey: a player with no plan. Seeded by --seed, it taps random buttons on screen (role
// buttons, Photo, Next match, the pause window's), taps and drags at random places, presses
// Esc, F3, F11 and F12, resizes the screen and sends the game to the background, all through the
// real input path. It watches for states a player could not get out of: the touch input left off
// with no window open, a match over with no Next match button to leave it by, or a frame that
// never ends; each is logged as an error naming the seed, so that a soak fails and says how to
// play the same run again.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>

#include "engine/input/Input.h"
#include "engine/math/Types.h"

namespace App {

class Monkey {
public:
    explicit Monkey(uint64_t seed);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Called at every input poll: this frame's taps, drags and keys.
    void Drive(Engine::ScriptedInput& input, const Engine::InputState& state);

    // Game seconds the touch input may stay off with no window open (a window opening after
    // the match ends waits a little first).
    static constexpr float kInputOffSeconds = 10.0f;
    // Seconds a match may be over before its window shows the Next match button.
    static constexpr float kNoWayOnSeconds = 10.0f;
    // Wall seconds without a frame that count as stuck. The sanitizers make a frame ten to twenty
    // times slower, and a scene load with its navigation bake on a busy core then takes longer.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int kNoFrameSeconds = 60;
#else
    static constexpr int kNoFrameSeconds = 5;
#endif

private:
    float Chance() {
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
    }
    Engine::Vector2 Anywhere();
    void Watch();

    uint64_t _seed;
    std::mt19937_64 _random;
    int _dragFrames = 0;
    Engine::Vector2 _dragVelocity{0};
    bool _release = false;  // a tap's finger goes up on the next frame
    float _inputOffSeconds = 0;
    bool _toldInputOff = false;
    float _overSeconds = 0;
    bool _toldOver = false;

    // No frame for kNoFrameSeconds: told from a thread of its own, since the frame never ends.
    std::atomic<int64_t> _lastFrame{0};
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _watchdog;
};

}  // namespace App
