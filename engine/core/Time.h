#pragma once
// Frame time. DeltaTime is the scaled frame time, and the fixed step inside PhysicsStep hooks.

namespace Engine {

// The clock of one context; the runtime that runs in it moves it on.
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
    float time = 0, unscaledTime = 0, realtime = 0, timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
};

// The current context's clock.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Scaled seconds since start.
    static float TimeSinceStart();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int FrameCount();
    static bool InFixedStep();
};

}  // namespace Engine
