/*
 * Paces frames against a running deadline, the end of the current slot: EndFrame sleeps up to it,
 * then moves it on by one slot.
 */
#include "engine/platform/FramePacer.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
void SleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
}  // namespace

FramePacer::FramePacer(double fps, Clock now, Sleep sleep)
    : _fps(0),
      _now(now ? std::move(now) : Clock(SteadySeconds)),
      _sleep(sleep ? std::move(sleep) : Sleep(SleepSeconds)) {
    SetFramesPerSecond(fps);
}

void FramePacer::SetFramesPerSecond(double fps) {
    _fps = std::isfinite(fps) && fps > 0 ? fps : 0;
    Restart();
}

void FramePacer::Restart() {
    _next = -1;
}

void FramePacer::EndFrame() {
    if (_fps <= 0) return;
    const double slot = 1.0 / _fps;
    const double now = _now();
    // At 50 fps a slot is 0.02 s. With the deadline at 1.00, a frame ending at 0.99 sleeps 0.01 s,
    // one at 1.01 goes on unslept, and one at 1.02 starts over.
    if (_next < 0 || now >= _next + slot) {
        // First frame, or one that ran a whole slot late: a new schedule from now.
        _next = now + slot;
        return;
    }
    if (now < _next) _sleep(_next - now);
    _next += slot;
}

}  // namespace Engine
