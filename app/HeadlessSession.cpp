#include "app/HeadlessSession.h"

#include <stdexcept>
#include <utility>

#include "app/Replay.h"
#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SoftwareDevice.h"
#include "game/PauseMenu.h"

namespace App {

// Feeds the input of the frame being replayed, handed over just before it.
class ReplayInput final : public Engine::IInputSource {
public:
    void SetFrame(const RecordedFrame* frame) { _frame = frame; }
    void Poll(Engine::InputState& state) override {
        if (_frame) _frame->input.ApplyTo(state);
        _frame = nullptr;
    }

private:
    const RecordedFrame* _frame = nullptr;
};

HeadlessSession::HeadlessSession(HeadlessConfig config)
    : _config(std::move(config)), _context(_config.context ? *_config.context : Engine::Context::Current()) {
    const Engine::Context::Scope scope(_context);
    const Options& options = _config.options;
    Engine::Application::SetHeadless(true);
    // The software device rasterises what the game reads back (the hole mask); for a screenshot
    // it draws the screen of the last frame only: the one asked for by --frames, or the one in
    // which the run asked to quit.
    _device = std::make_shared<Engine::SoftwareDevice>();
    _device->SetDrawToScreen(false);
    Engine::GraphicsDevice::SetCurrent(_device);
    Engine::Screen::SetSize(_config.screen.x, _config.screen.y);
    Engine::RuntimeSettings settings;
    settings.debugDraw = options.debugDraw;
    _runtime = std::make_unique<Engine::Runtime>(_context, settings);
    _pipeline = std::make_shared<Engine::RenderPipeline>(_device);
    _runtime->SetRenderPipeline(_pipeline);
    if (!options.screenshot.empty())
        _pipeline->SetScreenWanted([this](const Engine::Runtime& r) {
            const int limit = _config.options.frames;
            return r.QuitRequested() || (limit > 0 && _frames == limit - 1);
        });
    if (!options.record.empty()) _recorder = std::make_unique<RunRecorder>(options.record, options);
    if (_config.replay) {
        _replayInput = std::make_shared<ReplayInput>();
        _runtime->SetInputSource(_replayInput);
    }
    LoadStartScene(*_runtime, options);
}

HeadlessSession::~HeadlessSession() {
    const Engine::Context::Scope scope(_context);
    Quit();
    // Torn down in the context too, in the order of the members' own destruction.
    _replayInput.reset();
    _recorder.reset();
    _pipeline.reset();
    _runtime.reset();
    _device.reset();
}

bool HeadlessSession::Frame(float dt) {
    const Engine::Context::Scope scope(_context);
    _runtime->Tick(dt);
    if (_recorder) _recorder->Frame(*_runtime, dt);
    ++_frames;
    return !Done();
}

bool HeadlessSession::Frame(const RecordedFrame& frame) {
    if (!_replayInput)
        throw std::logic_error("HeadlessSession: a recorded frame given to a session that replays none");
    const Engine::Context::Scope scope(_context);
    if (frame.pausedBefore) PauseMenu::PauseActiveScene();
    if (frame.screen != Engine::Screen::Size()) Engine::Screen::SetSize(frame.screen.x, frame.screen.y);
    _replayInput->SetFrame(&frame);
    return Frame(frame.deltaTime);
}

bool HeadlessSession::Done() const {
    const int limit = _config.options.frames;
    return _runtime->QuitRequested() || (limit > 0 && _frames >= limit);
}

bool HeadlessSession::Finish() {
    const Engine::Context::Scope scope(_context);
    bool ok = !_recorder || _recorder->Close();
    const std::string& screenshot = _config.options.screenshot;
    if (!screenshot.empty()) {
        // A run that asked to quit after its frame was drawn draws the final state once more.
        if (!_pipeline->DrewScreen()) {
            _device->SetDrawToScreen(true);
            _pipeline->RenderFrame(*_runtime);
        }
        ok = Engine::ScreenCapture::CaptureNow(screenshot) && ok;
    }
    return ok;
}

void HeadlessSession::Quit() {
    const Engine::Context::Scope scope(_context);
    _runtime->Quit();
}

}  // namespace App
