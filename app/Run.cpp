#include <fmt/format.h>
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>

#include "app/App.h"
#include "app/Autoplay.h"
#include "app/HeadlessSession.h"
#include "app/MatchSupervisor.h"
#include "app/Monkey.h"
#include "app/Replay.h"
#include "app/SceneButtons.h"
#include "app/Sweep.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RegularFile.h"
#include "game/MapManager.h"
#include "game/Settings.h"

namespace App {

namespace {
// What the scene builder reads of the run, per context: the options and the match run installed.
struct RunState {
    Options options;
    Engine::Ref<MatchSupervisor> supervisor;
};

Options& Current() {
    return Engine::Context::Current().Get<RunState>().options;
}

Engine::Ref<MatchSupervisor>& Supervisor() {
    return Engine::Context::Current().Get<RunState>().supervisor;
}

void Prepare(const Options& options) {
    SetCurrentOptions(options);
    if (!options.dataDir.empty()) Engine::Application::SetDataPath(options.dataDir);
    Engine::Application::ClearSaveFailure();
    Engine::Application::CheckDataFolder();
    // One run at a time keeps its progress in a data folder; a second is told and plays nothing.
    if (std::string why; !Engine::Application::ClaimDataFolder(why)) throw std::runtime_error(why);
    PrepareContext(options);
    RegisterScenes();
}

// A replay is a check, not play: it plays in a folder of its own, so that it never changes the
// player's level, map rotation or analytics.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallgrass-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("can't create a folder for the replay");
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

int Replay(const Options& options) {
    RecordingReader recording(options.replay);
    Options run = ReplayOptions(options, recording.Header());
    const ScratchFolder scratch;
    // --data-dir lends its settings only: a copy of its preferences is played with.
    if (!run.dataDir.empty()) {
        const std::filesystem::path prefs = std::filesystem::path(run.dataDir) / "prefs.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(prefs, ec))
            std::filesystem::copy_file(prefs, scratch.Path() / "prefs.json", ec);
        if (ec)
            Engine::Log::Warning(fmt::format("replay: can't read {} ({}); playing with the defaults",
                                             prefs.string(), ec.message()));
    }
    run.dataDir = scratch.Path().string();
    Prepare(run);
    return RunReplay(run, recording);
}

// Files a run writes at its end: one that can't be written (a missing folder, a full disk, a
// FIFO) is told before the run plays, not after.
void CheckOutputs(const Options& options) {
    for (const auto& [flag, file] :
         {std::pair{"--report", &options.report}, {"--screenshot", &options.screenshot}})
        if (!file->empty())
            if (const std::string reason = Engine::CheckCanWrite(*file); !reason.empty())
                throw std::runtime_error(fmt::format("{}: can't write {}: {}", flag, *file, reason));
}

// Presses for a replay of the built-in player's run: its clicks are in the recorded input, and
// only a button that was not on screen was pressed without one.
void PressUnlessShown(GameManager& manager, const std::string& button) {
    if (FindShownButton(manager.GetScene(), button)) return;
    Engine::Log::Warning("Autoplay: button '" + std::string(ButtonName(button)) + "' is not on screen");
    PressButton(manager, button);
}
}  // namespace

void PrepareContext(const Options& options) {
    SetCurrentOptions(options);
    if (!options.dataDir.empty()) Engine::Application::SetDataPath(options.dataDir);
    Engine::Prefs::Reload();
    Settings::ApplyAtLaunch();
    MapManager::RestoreRotation();
    if (options.seed)
        Engine::Random::InitState(*options.seed);
    else
        Engine::Random::InitFromEntropy();
}

void SetCurrentOptions(const Options& options) {
    Current() = options;
}
const Options& CurrentOptions() {
    return Current();
}
MatchSupervisor* CurrentMatchRun() {
    return Supervisor().Get();
}

bool InstallMatchRun(Engine::Runtime& runtime, const Options& options) {
    if (options.monkey) {
        // Once per run: the monkey is the input source from the first scene on.
        if (runtime.PersistentScene().Find("Monkey")) return true;
        runtime.PersistentScene().CreateObject("Monkey");
        auto monkey = std::make_shared<Monkey>(options.seed.value_or(0));
        auto input = std::make_shared<Engine::ScriptedInput>();
        input->SetDriver([monkey](Engine::ScriptedInput& in, const Engine::InputState& state) {
            monkey->Drive(in, state);
        });
        runtime.SetInputSource(input);
        return true;
    }
    if (Supervisor() && &Supervisor()->GetScene() == &runtime.PersistentScene()) return true;
    if (!options.autoplay && options.role.empty() && options.matches == 0) return false;
    auto& object = runtime.PersistentScene().CreateObject("Match Run");
    auto& supervisor = object.AddComponent<MatchSupervisor>();
    Supervisor().Reset(&supervisor);
    if (!options.replay.empty()) {
        // The recording is the input source.
        supervisor.Configure(options, options.autoplay ? &PressUnlessShown : &PressButton);
    } else if (options.autoplay) {
        auto autoplay = std::make_shared<Autoplay>();
        auto input = std::make_shared<Engine::ScriptedInput>();
        input->SetDriver([autoplay](Engine::ScriptedInput& in, const Engine::InputState& state) {
            autoplay->Drive(in, state);
        });
        runtime.SetInputSource(input);
        supervisor.Configure(options, [autoplay](GameManager& manager, const std::string& button) {
            autoplay->Press(manager, button);
        });
    } else {
        supervisor.Configure(options, &PressButton);
    }
    return true;
}

namespace {
// What needs worker processes or files beside the game's own: the desktop's only.
const char* NativeOnlyFlag(const Options& options) {
    if (Engine::Platform::HasProcesses()) return nullptr;
    if (options.jobs > 1) return "--jobs";
    if (!options.record.empty()) return "--record";
    if (!options.replay.empty()) return "--replay";
    if (!options.mergeReports.empty()) return "--merge-reports";
    // Its watchdog is a thread of its own.
    if (options.monkey) return "--monkey";
    if (options.shardCount > 1) return "--shard";
    return nullptr;
}
}  // namespace

int Run(const Options& options) {
    if (const char* flag = NativeOnlyFlag(options)) {
        std::fprintf(stderr,
                     "tallgrass: %s is not available on this platform (%s); it needs the desktop build\n",
                     flag, std::string(Engine::Platform::Name()).c_str());
        return 2;
    }
    try {
        CheckOutputs(options);
        if (!options.mergeReports.empty()) return MergeReports(options);
        if (!options.replay.empty()) return Replay(options);
        Options run = options;
        // A recorded run needs its seed, also when it is drawn from entropy; so does a monkey's,
        // which its messages name.
        if ((!run.record.empty() || run.monkey) && !run.seed)
            run.seed = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
        Prepare(run);
        if (IsSweep(run)) return RunSweep(run);
        return run.headless ? RunHeadless(run) : RunWindowed(run);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tallgrass: %s\n", e.what());
        return 1;
    }
}

int RunHeadless(const Options& options) {
    HeadlessSession session({.options = options});
    while (!session.Done()) session.Step();
    const bool failed = !session.Finish() || (CurrentMatchRun() && CurrentMatchRun()->Failed());
    const bool matchRun = CurrentMatchRun() != nullptr;
    const std::string scene = session.Runtime().ActiveScene().Name();
    const float seconds = Engine::Time::TimeSinceStart();
    session.Quit();
    if (!matchRun)
        std::printf(
            "%s\n",
            fmt::format("headless: ran {} frames of scene '{}' ({:.2f} s of game time, {} s per frame)",
                        session.Frames(), scene, seconds, options.fixedDt)
                .c_str());
    if (failed) return 1;
    // Progress, settings or analytics that could not be kept (logged once when it happened).
    return Engine::Application::SaveFailed() ? kExitSaveFailed : 0;
}

}  // namespace App
