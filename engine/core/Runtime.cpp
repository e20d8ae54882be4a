#include "engine/core/Runtime.h"

#include <chrono>
#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
Runtime* g_current = nullptr;

double ClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Runtime::Runtime(RuntimeSettings settings)
    : _settings(settings),
      _persistent(std::make_unique<Scene>(this, -1, "KeptAcrossLoads")),
      _routines(std::make_unique<RoutineScheduler>()),
      _clockStart(ClockSeconds()) {
    Time::State& time = Time::Mutable();
    time = {};
    time.fixedDeltaTime = settings.fixedDeltaTime > 0 ? settings.fixedDeltaTime : 0.02f;
    g_current = this;
    _persistent->BringToLife();
}

Runtime::~Runtime() {
    g_current = this;  // hooks that run during teardown still find their runtime
    if (_scene) _scene->Unload();
    _persistent->Unload();
    _routines->StopAll();
    _scene.reset();
    _persistent.reset();
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("No engine runtime is running");
    return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

int Runtime::FrameCount() const { return Time::FrameCount(); }

Scene& Runtime::ActiveScene() {
    if (!_scene) throw std::logic_error("No scene is loaded");
    return *_scene;
}

void Runtime::LoadScene(int buildIndex) {
    LoadScene(SceneRegistry::Get(buildIndex), SceneRegistry::NameOf(buildIndex), buildIndex);
}

void Runtime::LoadScene(const SceneRegistry::Builder& builder, std::string name, int buildIndex) {
    _pendingLoad = PendingLoad{builder, std::move(name), buildIndex};
    if (!_inFrame) DoLoad();
}

void Runtime::ReloadActiveScene() {
    if (!_scene) throw std::logic_error("No scene is loaded");
    if (SceneRegistry::Has(_scene->BuildIndex())) {
        LoadScene(_scene->BuildIndex());
    } else if (_lastBuilder) {
        LoadScene(_lastBuilder, _scene->Name(), _scene->BuildIndex());
    }
}

void Runtime::DoLoad() {
    PendingLoad load = std::move(*_pendingLoad);
    _pendingLoad.reset();
    g_current = this;
    if (_scene) {
        _scene->Unload();
        _scene.reset();
    }
    _lastBuilder = load.builder;
    _scene = std::make_unique<Scene>(this, load.buildIndex, load.name);
    try {
        load.builder(*_scene);
    } catch (...) {
        // A scene that fails to build never starts half-built.
        _scene.reset();
        throw;
    }
    _scene->BringToLife();
}

std::vector<Scene*> Runtime::LiveScenes() {
    std::vector<Scene*> scenes;
    if (_scene) scenes.push_back(_scene.get());
    scenes.push_back(_persistent.get());
    return scenes;
}

void Runtime::ReportHookError(const char* hook, Component& c, const char* what) {
    Log::Error(fmt::format("{} of {} on '{}' failed: {}", hook, TypeNameOf(typeid(c)), c.Name(), what), &c);
}

bool Runtime::ListsCurrent() const {
    return _lists.scene == _scene.get() && _lists.version == (_scene ? _scene->StructureVersion() : 0) &&
           _lists.persistentVersion == _persistent->StructureVersion();
}

void Runtime::RefreshHookLists() {
    if (ListsCurrent()) return;
    ++_rebuilds;
    HookLists lists;
    lists.scene = _scene.get();
    lists.version = _scene ? _scene->StructureVersion() : 0;
    lists.persistentVersion = _persistent->StructureVersion();
    for (Scene* scene : LiveScenes()) {
        scene->ForEachComponent([&](Component& c) {
            if (!c._enabled || !c._created || c._destroyPending) return;
            HookEntry e{&c, c.Life().get()};
            lists.keepAlive.push_back(c.Life());
            const uint32_t unused = c._unusedHooks;
            if (!(unused & Component::HookFrame)) lists.frame.push_back(e);
            if (!(unused & Component::HookLateFrame)) lists.lateFrame.push_back(e);
            if (!(unused & Component::HookPhysicsStep)) lists.physicsStep.push_back(e);
            if (!(unused & Component::HookDrawGui)) lists.drawGui.push_back(e);
            if (!(unused & Component::HookDrawGizmos)) lists.drawGizmos.push_back(e);
            if (!c._started) lists.start.push_back(e);
        });
    }
    _lists = std::move(lists);
}

void Runtime::RunFirstFrames() {
    RefreshHookLists();
    if (_lists.start.empty()) return;
    auto start = std::move(_lists.start);
    _lists.start.clear();
    for (const HookEntry& e : start) {
        Component& c = *e.component;
        if (!e.life->alive || c._started || !c._enabled || !c._created || !c._object->ActiveInHierarchy()) continue;
        c._started = true;
        Guard("FirstFrame", c, [&c] { c.FirstFrame(); });
    }
}

void Runtime::RunPhase(std::vector<HookEntry> HookLists::*list, uint32_t hook) {
    RefreshHookLists();
    // The lists are not rebuilt during the phase; what changed since is checked per call.
    const std::vector<HookEntry> entries = _lists.*list;
    std::vector<std::shared_ptr<LifeToken>> keep = _lists.keepAlive;
    for (const HookEntry& e : entries) {
        if (!e.life->alive) continue;
        Component& c = *e.component;
        if (c._unusedHooks & hook) continue;
        if (!ListsCurrent() && (!c._enabled || !c._object->ActiveInHierarchy())) continue;
        switch (hook) {
            case Component::HookFrame:
                if (c._started) Guard("Frame", c, [&c] { c.Frame(); });
                break;
            case Component::HookLateFrame:
                if (c._started) Guard("LateFrame", c, [&c] { c.LateFrame(); });
                break;
            case Component::HookPhysicsStep:
                if (c._started) Guard("PhysicsStep", c, [&c] { c.PhysicsStep(); });
                break;
            case Component::HookDrawGui:
                Guard("DrawGui", c, [&c] { c.DrawGui(); });
                break;
            case Component::HookDrawGizmos:
                Guard("DrawGizmos", c, [&c] { c.DrawGizmos(); });
                break;
            default:
                break;
        }
    }
}

void Runtime::InvokeDrawGui() { RunPhase(&HookLists::drawGui, Component::HookDrawGui); }

void Runtime::InvokeDrawGizmos() {
    if (_settings.debugDraw) RunPhase(&HookLists::drawGizmos, Component::HookDrawGizmos);
}

void Runtime::RunFixedSteps(float scaledDelta) {
    Time::State& time = Time::Mutable();
    const float step = time.fixedDeltaTime;
    _accumulator += scaledDelta;
    int steps = 0;
    // A tiny tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
    while (_accumulator + 1e-6f >= step && steps < _settings.maxFixedStepsPerFrame) {
        time.inFixedStep = true;
        RunFirstFrames();
        RunPhase(&HookLists::physicsStep, Component::HookPhysicsStep);
        for (Scene* scene : LiveScenes())
            for (SceneSystem* system : scene->Systems()) system->FixedStep(step);
        time.inFixedStep = false;
        _accumulator -= step;
        ++steps;
    }
    if (steps == _settings.maxFixedStepsPerFrame && _accumulator > step) _accumulator = step;
    if (_accumulator < 0) _accumulator = 0;
}

void Runtime::Tick(float deltaTime) {
    if (_quitDone) return;
    g_current = this;
    if (!(deltaTime >= 0)) deltaTime = 0;  // also catches NaN
    Time::State& time = Time::Mutable();
    time.unscaledDeltaTime = deltaTime;
    time.deltaTime = deltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += deltaTime;
    time.realtime =
        _settings.wallClock ? static_cast<float>(ClockSeconds() - _clockStart) : time.realtime + deltaTime;
    ++time.frameCount;
    _inFrame = true;

    _input.BeginFrame();                                  // 1
    if (_inputSource) _inputSource->Poll(_input);
    RunFixedSteps(time.deltaTime);                        // 2
    RunFirstFrames();                                     // 3
    RunPhase(&HookLists::frame, Component::HookFrame);    // 4
    _routines->ResumeFrameWaits();                        // 5
    for (Scene* scene : LiveScenes())                     // 6
        for (SceneSystem* system : scene->Systems()) system->AgentsStep(time.deltaTime);
    RunPhase(&HookLists::lateFrame, Component::HookLateFrame);  // 7
    if (_pipeline) {                                      // 8
        _pipeline->RenderFrame(*this);
    } else {
        InvokeDrawGizmos();
        InvokeDrawGui();
    }
    _routines->ResumeEndOfFrame();                        // 9
    for (Scene* scene : LiveScenes()) scene->FlushDestroyed();  // 10
    _inFrame = false;
    if (_pendingLoad) DoLoad();                           // 11
}

void Runtime::Quit() {
    if (_quitDone) return;
    g_current = this;
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> all;
    for (Scene* scene : LiveScenes())
        scene->ForEachComponent([&](Component& c) { all.emplace_back(&c, c.Life()); }, true);
    for (auto& [c, life] : all)
        if (life->alive && c->_created) Guard("Quitting", *c, [c = c] { c->Quitting(); });
    _quitDone = true;
    _pendingLoad.reset();
    if (_scene) _scene->Unload();
    _persistent->Unload();
}

}  // namespace Engine
