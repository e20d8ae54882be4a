#pragma once
// Runtime: the frame loop. One Tick is one frame, in this order:
//  1. input  2. fixed steps: as many as the accumulated scaled time holds (at most
//     maxFixedStepsPerFrame), each PhysicsStep hooks then systems' FixedStep; then systems'
//     FixedStepsDone with the leftover as a fraction of a step (interpolated bodies are blended)
//  3. FirstFrame  4. Frame
//  5. routines waiting for a frame or a delay  6. systems' AgentsStep (navigation)  7. LateFrame
//  8. rendering (the render pipeline, then DrawGui)  9. routines waiting for the end of frame
//  10. destruction asked for during the frame  11. a scene load asked for during the frame.
// Within a phase components run in scene order.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/InputState.h"
#include "engine/core/Scene.h"

namespace Engine {

class RoutineScheduler;

struct RuntimeSettings {
    float fixedDeltaTime = 0.02f;   // seconds per physics step
    int maxFixedStepsPerFrame = 8;  // steps beyond this are dropped (the game slows instead)
    bool wallClock = false;         // true: RealtimeSinceStartup reads the clock
    bool debugDraw = false;         // DrawGizmos hooks run in the render slot
};

// Draws a frame: cameras, canvases, then the GUI pass (runtime.InvokeDrawGui()).
class IRenderPipeline {
public:
    virtual ~IRenderPipeline() = default;
    virtual void RenderFrame(Runtime& runtime) = 0;
    // False when no frame's screen can be drawn (a headless run with no screenshot): what only
    // shows on the screen need not be worked out.
    virtual bool MayDrawScreen() const { return true; }
};

class Runtime {
public:
    // Runs in the context current on this thread (its own context unless a Scope says else).
    explicit Runtime(RuntimeSettings settings = {});
    // Runs in the given context, which outlives the runtime. Whatever the runtime runs (hooks,
    // systems, scene builders) sees that context as current.
    Runtime(Engine::Context& context, RuntimeSettings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that last ran in the current context.
    static Runtime& Current();
    static Runtime* TryCurrent();
    Engine::Context& Context() const { return *_context; }

    // Loads a registered scene. Inside a frame the load happens at the frame's end.
    void LoadScene(int buildIndex);
    // Loads an unregistered scene built by the given function (tests, demos).
    void LoadScene(const SceneRegistry::Builder& builder, std::string name = "Untitled", int buildIndex = -1);
    void ReloadActiveScene();
    Scene& ActiveScene();
    Scene& PersistentScene() { return *_persistent; }
    bool HasScene() const { return _scene != nullptr; }

    void Tick(float deltaTime);
    // Quitting for every live component, then the scene unloads.
    void Quit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool InFrame() const { return _inFrame; }
    int FrameCount() const;

    InputState& Input() { return _input; }
    void SetInputSource(std::shared_ptr<IInputSource> source) { _inputSource = std::move(source); }
    IInputSource* InputSource() const { return _inputSource.get(); }
    RoutineScheduler& Routines() { return *_routines; }
    void SetRenderPipeline(std::shared_ptr<IRenderPipeline> pipeline) { _pipeline = std::move(pipeline); }
    IRenderPipeline* RenderPipeline() const { return _pipeline.get(); }
    // Whether this runtime's drawing may put anything on a screen (true without a pipeline).
    bool MayDrawScreen() const { return !_pipeline || _pipeline->MayDrawScreen(); }
    const RuntimeSettings& Settings() const { return _settings; }
    void SetDebugDraw(bool on) { _settings.debugDraw = on; }

    void InvokeDrawGui();
    void InvokeDrawGizmos();

    // Calls a hook. An exception that escapes it is logged once with the object's and the
    // hook's names and the component is switched off, so one faulty component neither stops
    // the frame nor fails again every frame. `life` is the component's token, held by the caller
    // across the call: a hook may destroy its own component before it throws.
    template <class F>
    static void Guard(const char* hook, Component& c, const LifeToken& life, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            HookFailed(hook, c, life, e.what());
        } catch (...) {
            HookFailed(hook, c, life, "unknown exception");
        }
    }
    template <class F>
    static void Guard(const char* hook, Component& c, F&& call) {
        const std::shared_ptr<LifeToken> life = c.Life();
        Guard(hook, c, *life, std::forward<F>(call));
    }
    static void HookFailed(const char* hook, Component& c, const LifeToken& life, const char* what);

    // How often the per-hook lists were rebuilt (diagnostics for tests and benchmarks).
    uint64_t HookListRebuilds() const { return _rebuilds; }

    // Any scene's structure changed: the per-hook lists are rebuilt before the next phase.
    void StructureChanged() { ++_epoch; }
    // A component's base hook ran: before the next phase the lists drop what is found unused,
    // without a walk of the scenes (nothing else about them changed).
    void HookFoundUnused() { ++_unusedMarks; }
    // Moves on with every structure change of any scene: what was worked out from the scenes'
    // structure (which components are enabled, where they hang) holds while it stays the same.
    uint64_t StructureEpoch() const { return _epoch; }

private:
    struct HookEntry {
        Component* component;
        LifeToken* life;
    };
    struct HookLists {
        uint64_t epoch = ~0ull;
        uint64_t unusedMarks = 0;
        std::vector<HookEntry> frame, lateFrame, physicsStep, drawGui, drawGizmos, start;
        std::vector<std::shared_ptr<LifeToken>> keepAlive;
    };
    // Makes this runtime its context's and the context current until the scope ends.
    Engine::Context::Scope Enter();
    void RefreshHookLists();
    void DropUnusedHooks();
    bool ListsCurrent() const;
    template <uint32_t Hook>
    void RunPhase(std::vector<HookEntry> HookLists::*list);
    void RunFirstFrames();
    void RunFixedSteps(float scaledDelta);
    void DoLoad();
    std::vector<Scene*> LiveScenes();

    Engine::Context* _context;
    RuntimeSettings _settings;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<RoutineScheduler> _routines;
    std::shared_ptr<IInputSource> _inputSource;
    std::shared_ptr<IRenderPipeline> _pipeline;
    InputState _input;
    float _accumulator = 0;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _quitDone = false;
    struct PendingLoad {
        SceneRegistry::Builder builder;
        std::string name;
        int buildIndex;
    };
    std::optional<PendingLoad> _pendingLoad;
    SceneRegistry::Builder _lastBuilder;
    double _clockStart = 0;
    HookLists _lists;
    uint64_t _rebuilds = 0;
    int _phaseDepth = 0;
    // Bumped with every structure change of any scene. Each runtime counts from its own base, so
    // a value worked out in one runtime never holds in another made at the same address.
    uint64_t _epoch = FirstEpoch();
    uint64_t _unusedMarks = 0;
    static uint64_t FirstEpoch();
};

// What was worked out from the scenes' structure holds while the current runtime and its
// structure epoch stay as they were when it was worked out: Moved() says whether either changed
// since Remember() (always before the first, and without a runtime).
struct StructureMark {
    const Runtime* runtime = nullptr;
    uint64_t epoch = 0;
    bool Moved() const {
        const Runtime* now = Runtime::TryCurrent();
        return !now || now != runtime || now->StructureEpoch() != epoch;
    }
    void Remember() {
        runtime = Runtime::TryCurrent();
        epoch = runtime ? runtime->StructureEpoch() : 0;
    }
};

// The systems of type S that exist now: the active scene's, then the kept-across-loads scene's.
template <class S>
std::vector<S*> LiveSystems() {
    std::vector<S*> out;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return out;
    if (runtime->HasScene())
        if (S* s = runtime->ActiveScene().FindSystem<S>()) out.push_back(s);
    if (S* s = runtime->PersistentScene().FindSystem<S>()) out.push_back(s);
    return out;
}

}  // namespace Engine
