#pragma once
// A run without a window: the software device, its pipeline, the runtime and, with --record, the
// recorder, set up once from one config and stepped a frame at a time. The headless run, the
// replay and a sweep's match only drive it; they are batch jobs, so they step it in a plain loop
// and wait for no display.

#include <memory>
#include <string>

#include "app/App.h"
#include "engine/math/Types.h"

namespace Engine {
class Context;
class RenderPipeline;
class Runtime;
class SoftwareDevice;
}  // namespace Engine

namespace App {

class ReplayInput;
class RunRecorder;
struct RecordedFrame;

struct HeadlessConfig {
    // Read from the run's options: fixedDt, debugDraw, frames (0: no limit), screenshot (a PNG of
    // the last frame) and record (a recording of every frame, whose header names the options).
    Options options;
    Engine::Vector2Int screen = kHeadlessScreen;
    // A replay: the input comes from the recorded frames given to Frame(const RecordedFrame&),
    // not from the source the scene builder installs.
    bool replay = false;
    // The engine context the session runs in (it outlives the session); nullptr: the one current
    // when the session is made. The session makes it current for whatever it does.
    Engine::Context* context = nullptr;
};

class HeadlessSession {
public:
    // Loads the start scene; RecordingError when the recording can't be created.
    explicit HeadlessSession(HeadlessConfig config);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // One frame of dt seconds: ticks the runtime, draws the screen when it is wanted, records the
    // frame. False once the run is over (it asked to quit, or played its frames).
    bool Frame(float dt);
    bool Step() { return Frame(_config.options.fixedDt); }
    // A recorded frame played again (a replay's session): its pause, screen size, input and
    // frame time.
    bool Frame(const RecordedFrame& frame);
    bool Done() const;

    // Closes the recording and writes the screenshot; false when either failed (logged).
    bool Finish();
    // Tears the runtime's scenes down (the destructor does it when nobody did).
    void Quit();

    Engine::Runtime& Runtime() { return *_runtime; }
    int Frames() const { return _frames; }

private:
    HeadlessConfig _config;
    Engine::Context& _context;
    std::shared_ptr<Engine::SoftwareDevice> _device;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::shared_ptr<Engine::RenderPipeline> _pipeline;
    std::unique_ptr<RunRecorder> _recorder;
    std::shared_ptr<ReplayInput> _replayInput;
    int _frames = 0;
};

}  // namespace App
