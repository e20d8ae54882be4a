/*
 * Reads and sets the clock of the current context. The context is looked up anew on each call, and
 * nothing here moves the clock on.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Context.h"

namespace Engine {

namespace {
TimeState& Mutable() {
    return Context::Current().Clock();
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& s = Mutable();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Mutable().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Mutable().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN values all become 0.0001, so the step stays positive.
    Mutable().fixedDeltaTime = std::max(0.0001f, seconds);
}
float Time::TimeSinceStart() {
    return Mutable().time;
}
float Time::UnscaledTime() {
    return Mutable().unscaledTime;
}
float Time::RealtimeSinceStartup() {
    return Mutable().realtime;
}
float Time::TimeScale() {
    return Mutable().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Zero is allowed and stops scaled time; negative scales become zero.
    Mutable().timeScale = std::max(0.0f, scale);
}
int Time::FrameCount() {
    return Mutable().frameCount;
}
bool Time::InFixedStep() {
    return Mutable().inFixedStep;
}

}  // namespace Engine
