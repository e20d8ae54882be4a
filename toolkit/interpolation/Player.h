#pragma once
// A small clock that calls parameterless callbacks after a delay, either a counted number of
// times, once per period, or periodically without end. It advances only while playing, and a
// step longer than a period makes up every period boundary it crossed, in that same step.
//
// Callbacks may schedule or clear entries of the player that is calling them: the schedule is
// not changed under the running pass. New entries join at the end of the step (they start
// counting from the next one); a clear silences the cleared entries at once, for the rest of
// the step too, and hands them back to the pool at the end of it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace Orlemby::Interpolation {

class Player {
public:
    using Action = std::function<void()>;

    // The smallest period a callback may have; shorter ones, zero and negative included, are
    // raised to it.
    static constexpr float MIN_SECONDS = 0.0001f;

    class TimedAction {
    public:
        // A counted entry: loops calls (at least 1), the first delay + seconds after it starts.
        void Initialize(Action action, float seconds, int32_t loops, float delay);
        // A periodic entry: the first call after delay + seconds, then every period.
        void Initialize(Action action, float seconds, float delay);
        void ResetTime();
        void Evaluate(float deltaTime);

    private:
        friend class Player;
        // Stops calling as soon as *halt turns true, so a clear from a callback takes hold
        // inside a catch-up burst too.
        void Evaluate(float deltaTime, const bool* halt);

        Action _action;
        float _seconds = MIN_SECONDS;
        float _delay = 0;
        bool _periodic = false;
        int32_t _loops = 1;
        int32_t _remainingLoops = 1;
        float _previousSecondsPassed = 0;
    };

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Raised with the step's delta time on every step that advances the player.
    Engine::Sink<float> OnUpdate() { return _onUpdate; }
    float SecondsPassed() const { return _secondsPassed; }
    bool IsPlaying() const { return _isPlaying; }

    // Counted: loops calls (below 1 counts as 1), one per max(MIN_SECONDS, seconds).
    void Call(Action callback, float seconds, int32_t loops, float delay);
    // Periodic: one call per max(MIN_SECONDS, seconds), without end.
    void Call(Action callback, float seconds, float delay);
    // Every scheduled entry goes back to the pool, in scheduling order.
    void ClearCallbacks();

    void Play() { _isPlaying = true; }
    void Pause() { _isPlaying = false; }
    // Pauses, resets the time and rewinds every entry; the entries stay scheduled.
    void Stop();

    // One step of the platform's scaled frame time.
    void Update();
    // One step; nothing happens while paused or for a step of 0 or less. A callback that calls
    // Update on the player that is calling it is ignored.
    void Update(float deltaTime);

    int ScheduledCount() const { return static_cast<int>(_callbacks.size() + _pending.size()); }
    int PooledCount() const { return static_cast<int>(_pool.size()); }

private:
    friend struct PlayerAccess;  // lets tests see which entry is which

    TimedAction& GetTimedAction();
    void FinishStep();

    Engine::Event<float> _onUpdate;
    float _secondsPassed = 0;
    bool _isPlaying = false;
    std::deque<std::unique_ptr<TimedAction>> _callbacks;
    std::deque<std::unique_ptr<TimedAction>> _pool;

    // Changes asked for by callbacks during a step, applied when it ends.
    bool _updating = false;
    bool _clearRequested = false;
    std::vector<std::unique_ptr<TimedAction>> _pending;   // scheduled during the step
    std::vector<std::unique_ptr<TimedAction>> _released;  // scheduled and cleared during it
};

}  // namespace Orlemby::Interpolation
