/*
 * Runs a game frame by frame: Tick advances the clock, then calls component hooks, scene systems,
 * routines and drawing in fixed slots, while destruction and scene loads wait for the frame's end.
 * Hooks are called from per-hook lists cached in _lists, which hold good while _epoch stays the
 * same. A structure change moves _epoch, and the next phase that is not nested in another rebuilds
 * the lists from the live scenes. Public entry points that run hooks call Enter first, so that
 * hooks find this runtime through the context. Hook exceptions end in HookFailed, so a phase
 * carries on with the next component.
 */
#include "engine/core/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
double ClockSeconds() {
    using namespace std::chrono;
    // The steady clock never jumps back, but its zero point is arbitrary, so only differences
    // between two readings mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Runtime::Runtime(RuntimeSettings settings) : Runtime(Engine::Context::Current(), settings) {}

Runtime::Runtime(Engine::Context& context, RuntimeSettings settings)
    : _context(&context),
      _settings(settings),
      _routines(std::make_unique<RoutineScheduler>()),
      _clockStart(ClockSeconds()) {
    const Engine::Context::Scope scope = Enter();
    // The clock belongs to the context and may still hold an earlier runtime's times, so it starts
    // afresh here.
    TimeState& time = _context->Clock();
    time = {};
    // The step must be above zero because RunFixedSteps subtracts it until the time is used up and
    // then divides by it. Zero, a negative value and NaN all fail the test and give 0.02.
    time.fixedDeltaTime = settings.fixedDeltaTime > 0 ? settings.fixedDeltaTime : 0.02f;
    _persistent = std::make_unique<Scene>(this, -1, "KeptAcrossLoads");
    _persistent->BringToLife();
}

Runtime::~Runtime() {
    const Engine::Context::Scope scope = Enter();  // hooks that run during teardown still find their runtime
    if (_scene) _scene->Unload();
    _persistent->Unload();
    _routines->StopAll();
    // Members are destroyed in reverse order of declaration, which would end _routines before the
    // scenes. Resetting the scenes by hand keeps the scheduler there while they go.
    _scene.reset();
    _persistent.reset();
    _context->SetCurrentRuntime(nullptr);
}

Engine::Context::Scope Runtime::Enter() {
    // Nothing puts the previous runtime back when the scope ends: this one stays the context's
    // runtime until another enters or it is destroyed.
    _context->SetCurrentRuntime(this);
    return Engine::Context::Scope(*_context);
}

Runtime& Runtime::Current() {
    Runtime* runtime = Engine::Context::Current().CurrentRuntime();
    if (!runtime) throw std::logic_error("No engine runtime is running");
    return *runtime;
}

Runtime* Runtime::TryCurrent() {
    return Engine::Context::Current().CurrentRuntime();
}

int Runtime::FrameCount() const {
    return _context->Clock().frameCount;
}

Scene& Runtime::ActiveScene() {
    if (!_scene) throw std::logic_error("No scene is loaded");
    return *_scene;
}

void Runtime::LoadScene(int buildIndex) {
    LoadScene(SceneRegistry::Get(buildIndex), SceneRegistry::NameOf(buildIndex), buildIndex);
}

void Runtime::LoadScene(const SceneRegistry::Builder& builder, std::string name, int buildIndex) {
    // A second request in the same frame replaces the first, so only the last one loads. The
    // builder is copied, which lets ReloadActiveScene pass _lastBuilder although DoLoad assigns to
    // it later.
    _pendingLoad = PendingLoad{builder, std::move(name), buildIndex};
    if (!_inFrame) DoLoad();
}

void Runtime::ReloadActiveScene() {
    if (!_scene) throw std::logic_error("No scene is loaded");
    // A registered scene is built again through the registry; one without a registered index falls
    // back on the builder kept by the last DoLoad.
    if (SceneRegistry::Has(_scene->BuildIndex())) {
        LoadScene(_scene->BuildIndex());
    } else if (_lastBuilder) {
        LoadScene(_lastBuilder, _scene->Name(), _scene->BuildIndex());
    }
}

void Runtime::DoLoad() {
    // The request is taken out before anything can throw, so a builder that fails is not run again
    // at the end of the next Tick.
    PendingLoad load = std::move(*_pendingLoad);
    _pendingLoad.reset();
    const Engine::Context::Scope scope = Enter();
    // The old scene goes before the new one is built, so the two never coexist in _scene, and a
    // failed build leaves no active scene.
    if (_scene) {
        _scene->Unload();
        _scene.reset();
    }
    _lastBuilder = load.builder;
    _scene = std::make_unique<Scene>(this, load.buildIndex, load.name);
    // The hook lists still name components of the scene just dropped; the new epoch makes them
    // stale.
    ++_epoch;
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

void Runtime::HookFailed(const char* hook, Component& c, const LifeToken& life, const char* what) {
    // Once the token reads dead, the component's memory may be gone, so this branch uses only the
    // hook's name and the message.
    if (!life.alive) {
        Log::Error(fmt::format("{} of a component destroyed by it failed: {}", hook, what));
        return;
    }
    Log::Error(fmt::format("{} of {} on '{}' failed: {}; the component is switched off", hook,
                           TypeNameOf(typeid(c)), c.Name(), what),
               &c);
    c.SetEnabled(false);
}

bool Runtime::ListsCurrent() const {
    // Unused marks are left out on purpose: they call for trimming the lists, not for a new walk
    // of the scenes.
    return _lists.epoch == _epoch;
}

void Runtime::RefreshHookLists() {
    // Lists in use by an outer phase stay as they are; per-call checks cover what changed.
    if (_phaseDepth > 0) return;
    if (ListsCurrent()) {
        if (_lists.unusedMarks != _unusedMarks) DropUnusedHooks();
        return;
    }
    ++_rebuilds;
    HookLists lists;
    lists.epoch = _epoch;
    lists.unusedMarks = _unusedMarks;
    // A rebuild lists about what the last one did.
    lists.frame.reserve(_lists.frame.size());
    lists.lateFrame.reserve(_lists.lateFrame.size());
    lists.physicsStep.reserve(_lists.physicsStep.size());
    lists.drawGui.reserve(_lists.drawGui.size());
    lists.keepAlive.reserve(_lists.keepAlive.size());
    constexpr uint32_t kAllHooks = Component::HookFrame | Component::HookLateFrame |
                                   Component::HookPhysicsStep | Component::HookDrawGui |
                                   Component::HookDrawGizmos;
    for (Scene* scene : LiveScenes()) {
        scene->ForEachComponent([&](Component& c) {
            if (!c._enabled || !c._created || c._destroyPending) return;
            // A set bit means that hook was found to do nothing for this component, so the
            // matching list leaves it out.
            const uint32_t unused = c._unusedHooks;
            // Only what a list names needs its life token kept.
            if ((unused & kAllHooks) == kAllHooks && c._started) return;
            // The entry's token pointer is raw and lives as long as keepAlive holds its owner.
            // That lets a phase ask whether a component is alive after the component itself has
            // gone.
            HookEntry e{&c, c.Life().get()};
            lists.keepAlive.push_back(c.Life());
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

void Runtime::DropUnusedHooks() {
    // With the structure unchanged, a rebuild would list the same components in the same order,
    // less the hooks found unused and the components started since.
    const auto drop = [](std::vector<HookEntry>& list, auto gone) {
        // Entries are read here without a life check, which relies on the epoch being unchanged,
        // as destruction moves it. remove_if keeps the order of what remains, so components still
        // run in scene order.
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const HookEntry& e) { return gone(*e.component); }),
            list.end());
    };
    const auto unused = [&drop](std::vector<HookEntry>& list, uint32_t hook) {
        drop(list, [hook](const Component& c) { return (c._unusedHooks & hook) != 0; });
    };
    unused(_lists.frame, Component::HookFrame);
    unused(_lists.lateFrame, Component::HookLateFrame);
    unused(_lists.physicsStep, Component::HookPhysicsStep);
    unused(_lists.drawGui, Component::HookDrawGui);
    unused(_lists.drawGizmos, Component::HookDrawGizmos);
    drop(_lists.start, [](const Component& c) { return c._started; });
    _lists.unusedMarks = _unusedMarks;
}

void Runtime::RunFirstFrames() {
    RefreshHookLists();
    if (_lists.start.empty()) return;
    // Unlike RunPhase, this loop does not raise _phaseDepth, so a hook that starts a phase can
    // replace _lists. The entries are therefore moved out and the tokens they point to are held by
    // a copy.
    auto start = std::move(_lists.start);
    _lists.start.clear();
    auto keep = _lists.keepAlive;
    for (const HookEntry& e : start) {
        Component& c = *e.component;
        // An earlier FirstFrame in this loop may have destroyed, switched off or already started
        // this component. One that is skipped unstarted is listed again by a later rebuild.
        if (!e.life->alive || c._started || !c._enabled || !c._created || !c._object->ActiveInHierarchy())
            continue;
        // Set before the call, so a FirstFrame that throws or leads back here is not run a second
        // time.
        c._started = true;
        Guard("FirstFrame", c, *e.life, [&c] { c.FirstFrame(); });
    }
}

template <uint32_t Hook>
void Runtime::RunPhase(std::vector<HookEntry> HookLists::*list) {
    RefreshHookLists();
    // The lists are not rebuilt during the phase (the life tokens they hold stay valid).
    ++_phaseDepth;
    const std::vector<HookEntry>& entries = _lists.*list;
    // The size is fixed up front and the lists are not rebuilt at this depth, so components
    // created by a hook wait for a later phase.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        const HookEntry& e = entries[i];
        Component& c = *e.component;
        // While nothing changed since the lists were built (destruction, activation, switching
        // and a hook found unused all bump the epoch), every entry is alive, started and due.
        if (_lists.epoch != _epoch) {
            // Life is tested first, since the remaining tests read the component's own memory.
            if (!e.life->alive || (c._unusedHooks & Hook) || !c._enabled || !c._object->ActiveInHierarchy())
                continue;
            // The two drawing hooks do not wait for FirstFrame; the others do.
            if constexpr (Hook != Component::HookDrawGui && Hook != Component::HookDrawGizmos)
                if (!c._started) continue;
        }
        if constexpr (Hook == Component::HookFrame)
            Guard("Frame", c, *e.life, [&c] { c.Frame(); });
        else if constexpr (Hook == Component::HookLateFrame)
            Guard("LateFrame", c, *e.life, [&c] { c.LateFrame(); });
        else if constexpr (Hook == Component::HookPhysicsStep)
            Guard("PhysicsStep", c, *e.life, [&c] { c.PhysicsStep(); });
        else if constexpr (Hook == Component::HookDrawGui)
            Guard("DrawGui", c, *e.life, [&c] { c.DrawGui(); });
        else
            Guard("DrawGizmos", c, *e.life, [&c] { c.DrawGizmos(); });
    }
    --_phaseDepth;
}

uint64_t Runtime::FirstEpoch() {
    static std::atomic<uint64_t> runtimes{0};
    // The count sits in the upper 32 bits: the first runtime starts at 4294967296, the second at
    // 8589934592. Their epochs stay apart until one has seen 2^32 changes.
    return (runtimes.fetch_add(1) + 1) << 32;
}

void Runtime::InvokeDrawGui() {
    RunPhase<Component::HookDrawGui>(&HookLists::drawGui);
}

void Runtime::InvokeDrawGizmos() {
    if (_settings.debugDraw) RunPhase<Component::HookDrawGizmos>(&HookLists::drawGizmos);
}

void Runtime::RunFixedSteps(float scaledDelta) {
    TimeState& time = _context->Clock();
    // Read once, so a hook that changes fixedDeltaTime affects the next frame's steps and not the
    // sums of this one.
    const float step = time.fixedDeltaTime;
    // With a step of 0.02, a delta of 0.05 on an empty accumulator runs two steps and leaves 0.01,
    // a fraction of 0.5. A delta of 0.5 with a limit of 8 uses 0.16, and the remaining 0.34 is cut
    // to 0.02, a fraction of 1.
    _accumulator += scaledDelta;
    int steps = 0;
    // A tiny tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
    while (_accumulator + 1e-6f >= step && steps < _settings.maxFixedStepsPerFrame) {
        time.inFixedStep = true;
        // Repeated for each step, so that a component made during the previous step gets its
        // FirstFrame before its first PhysicsStep.
        RunFirstFrames();
        RunPhase<Component::HookPhysicsStep>(&HookLists::physicsStep);
        for (Scene* scene : LiveScenes())
            for (SceneSystem* system : scene->Systems()) system->FixedStep(step);
        time.inFixedStep = false;
        _accumulator -= step;
        ++steps;
    }
    if (steps == _settings.maxFixedStepsPerFrame && _accumulator > step) _accumulator = step;
    // The tolerance can let a step run slightly early, which leaves a tiny negative remainder.
    if (_accumulator < 0) _accumulator = 0;
    // The leftover is within 0..step here, so the fraction is within 0..1. It is the only clock
    // between steps: a system made mid-run (a scene load) reads it from its first frame.
    const float stepFraction = _accumulator / step;
    for (Scene* scene : LiveScenes())
        for (SceneSystem* system : scene->Systems()) system->FixedStepsDone(stepFraction);
}

void Runtime::Tick(float deltaTime) {
    if (_quitDone) return;
    const Engine::Context::Scope scope = Enter();
    if (!(deltaTime >= 0)) deltaTime = 0;  // also catches NaN
    TimeState& time = _context->Clock();
    time.unscaledDeltaTime = deltaTime;
    time.deltaTime = deltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += deltaTime;
    time.realtime =
        _settings.wallClock ? static_cast<float>(ClockSeconds() - _clockStart) : time.realtime + deltaTime;
    ++time.frameCount;
    _inFrame = true;

    _input.BeginFrame();  // 1
    if (_inputSource) _inputSource->Poll(_input);
    RunFixedSteps(time.deltaTime);                      // 2
    // Needed again after the fixed steps: a short frame may run none, and the last step may have
    // created components that are due for Frame.
    RunFirstFrames();                                   // 3
    RunPhase<Component::HookFrame>(&HookLists::frame);  // 4
    _routines->ResumeFrameWaits();                      // 5
    for (Scene* scene : LiveScenes())                   // 6
        for (SceneSystem* system : scene->Systems()) system->AgentsStep(time.deltaTime);
    RunPhase<Component::HookLateFrame>(&HookLists::lateFrame);  // 7
    if (_pipeline) {                                            // 8
        _pipeline->RenderFrame(*this);
    } else {
        InvokeDrawGizmos();
        InvokeDrawGui();
    }
    _routines->ResumeEndOfFrame();                              // 9
    for (Scene* scene : LiveScenes()) scene->FlushDestroyed();  // 10
    // Cleared before the pending load, so the frame no longer counts as running while the new
    // scene is built and brought to life.
    _inFrame = false;
    if (_pendingLoad) DoLoad();  // 11
}

void Runtime::Quit() {
    if (_quitDone) return;
    const Engine::Context::Scope scope = Enter();
    // Quitting hooks may create or destroy components, so the calls go through a snapshot, and
    // each held token tells whether its component still exists.
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> all;
    for (Scene* scene : LiveScenes())
        scene->ForEachComponent([&](Component& c) { all.emplace_back(&c, c.Life()); }, true);
    for (auto& [c, life] : all)
        if (life->alive && c->_created) Guard("Quitting", *c, *life, [c = c] { c->Quitting(); });
    _quitDone = true;
    // When Quit is called from within a Tick, that Tick still runs to its end and would otherwise
    // load the requested scene after the unload.
    _pendingLoad.reset();
    if (_scene) _scene->Unload();
    _persistent->Unload();
}

}  // namespace Engine
