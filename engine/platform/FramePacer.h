#pragma once
// Keeps a windowed run at a frame rate: after each shown frame, sleeps out what is left of the
// frame's slot. With vsync the swap itself already waits, so the pacer rarely sleeps; without
// it (or where the driver accepts vsync but does not wait, as under Xvfb) the cap holds the
// run at 60 frames per second instead of spinning a core.
//
// Slots follow a schedule, so short sleeps do not add up to a slower rate; a frame that runs
// past its slot starts a new schedule, so a stall is not caught up with a burst of frames.

#include <functional>

namespace Engine {

class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // seconds

    // fps 0 or less: no cap. Clock and sleep default to the steady clock and this thread.
    explicit FramePacer(double fps = 60, Clock now = {}, Sleep sleep = {});

    // After a frame is shown: waits until its slot ends.
    void EndFrame();
    // Forgets the schedule (after the run idled, say): the next frame starts a new one.
    void Restart();
    void SetFramesPerSecond(double fps);
    double FramesPerSecond() const { return _fps; }

private:
    double _fps;
    Clock _now;
    Sleep _sleep;
    double _next = -1;  // end of the current slot; below 0 before the first frame
};

}  // namespace Engine
