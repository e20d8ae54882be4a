/*
 * Records a run's input and state hashes and plays such a recording back to check it. Both
 * directions meet in StateHash: RunRecorder stores its value beside each frame's input, and
 * RunReplay feeds that input to a headless session and computes the hash again after every frame.
 * The hash is therefore part of the recording format, and a change to what it covers or in which
 * order makes existing recordings differ. ReplayOptions has to come first, since RunReplay expects
 * its options to be applied already.
 */
#include "app/Replay.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "app/MatchSupervisor.h"
#include "app/Sweep.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "game/Hider.h"
#include "game/MapManager.h"
#include "game/MatchTimer.h"
#include "toolkit/Orlemby.h"

namespace App {

namespace {
// FNV-1a, 64 bits: small, and the same on every machine.
class Hash {
public:
    // Xor comes before the multiply, and the product wraps modulo 2^64. Each byte's effect depends
    // on its place, so the same values fed in another order give another hash.
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) _value = (_value ^ bytes[i]) * 0x100000001b3ull;
    }
    // Hashes the bit pattern, not the number, so the check is exact: 0.0f and -0.0f compare equal
    // but hash differently, and a drift in the last bit counts as a difference.
    void Float(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Position(const Engine::Component& component) {
        const Engine::Vector3 p = component.GetTransform().Position();
        Float(p.x);
        Float(p.y);
        Float(p.z);
    }
    uint64_t Value() const { return _value; }

private:
    uint64_t _value = 0xcbf29ce484222325ull;
};

void PrintError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}
}  // namespace

// Without a scene the result is the hash's starting value, so such frames still compare equal
// between a run and its replay.
uint64_t StateHash(Engine::Runtime& runtime) {
    Hash hash;
    if (!runtime.HasScene()) return hash.Value();
    const Engine::Scene& scene = runtime.ActiveScene();
    for (const Engine::RigidBody* body : scene.FindComponents<Engine::RigidBody>()) hash.Position(*body);
    for (const Engine::NavAgent* agent : scene.FindComponents<Engine::NavAgent>()) hash.Position(*agent);
    for (const Hider* hider : scene.FindComponents<Hider>()) {
        const unsigned char caught = hider->Caught() ? 1 : 0;
        hash.Bytes(&caught, 1);
    }
    for (const MatchTimer* timer : scene.FindComponents<MatchTimer>()) hash.Float(timer->RemainingSeconds());
    return hash.Value();
}

RunRecorder::RunRecorder(const std::filesystem::path& file, const Options& options)
    : _writer(file, [&options] {
          // Runs once, while the recorder is constructed, so the rotation count and screen size
          // are those of that moment; construct it before the first frame.
          RecordingHeader h;
          h.version = Orlemby::Version();
          h.seed = options.seed.value_or(0);
          h.fixedDt = options.fixedDt;
          h.role = options.role;
          h.matches = options.matches;
          h.autoplay = options.autoplay;
          h.mapRotation = MapManager::ReloadCount();
          h.screen = Engine::Screen::Size();
          return h;
      }()) {}

void RunRecorder::Frame(Engine::Runtime& runtime, float deltaTime) {
    RecordedFrame frame;
    // Reads and clears the flag, so a pause marks only the next frame written, and several pauses
    // between two frames count as one.
    frame.pausedBefore = std::exchange(_pausedBefore, false);
    frame.deltaTime = deltaTime;
    frame.screen = Engine::Screen::Size();
    frame.input = FrameInput::Of(runtime.Input());
    frame.hash = StateHash(runtime);
    _writer.Write(frame);
}

bool RunRecorder::Close() {
    return _writer.Close();
}

Options ReplayOptions(const Options& given, const RecordingHeader& header) {
    // Starts from defaults: a field not copied here, such as a report path, does not reach the
    // replay.
    Options o;
    o.headless = true;
    o.autoplay = header.autoplay;
    o.role = header.role;
    o.matches = header.matches;
    // Setting the seed makes PrepareContext use it instead of entropy.
    o.seed = header.seed;
    o.fixedDt = header.fixedDt;
    o.dataDir = given.dataDir;
    o.debugDraw = given.debugDraw;
    // A non-empty path tells InstallMatchRun to leave the input source to the recording.
    o.replay = given.replay;
    return o;
}

int RunReplay(const Options& options, RecordingReader& recording) {
    const RecordingHeader& header = recording.Header();
    if (header.version != Orlemby::Version())
        Engine::Log::Warning(fmt::format("replay: recorded by version {}, replayed by {}", header.version,
                                         Orlemby::Version()));
    // The rotation's loads draw random numbers: the recorded seed is set after them.
    AlignMapRotation(options, header.mapRotation);
    SetCurrentOptions(options);
    Engine::Random::InitState(header.seed);
    HeadlessSession session({.options = options, .screen = header.screen, .replay = true});

    int status = 0;
    try {
        while (const RecordedFrame* frame = recording.Next()) {
            const int64_t number = recording.Frames();
            if (session.Done()) {
                // Read on to the end, so that the message says how long the recording is.
                while (recording.Next()) {
                }
                // The frame just read is already counted but was not played: if it is frame 101,
                // the run ended after frame 100.
                PrintError(
                    fmt::format("replay: the run ended after frame {}, the recording goes on to frame {}",
                                number - 1, recording.Frames()));
                status = 1;
                break;
            }
            session.Frame(*frame);
            if (const uint64_t hash = StateHash(session.Runtime()); hash != frame->hash) {
                PrintError(
                    fmt::format("replay: frame {} differs from the recording (state hash {:016x}, "
                                "recorded {:016x})",
                                number, hash, frame->hash));
                status = 1;
                break;
            }
        }
    } catch (const RecordingError& e) {
        // A cut-short recording found while reading on to the end also lands here, and its message
        // then stands in for the one about the run having ended.
        PrintError(fmt::format("replay: {}", e.what()));
        status = 1;
    }
    // Matching hashes are not enough: a failed match run also gives 1, and the success line is
    // left out.
    if (CurrentMatchRun() && CurrentMatchRun()->Failed()) status = 1;
    session.Quit();
    if (status == 0)
        std::printf("%s\n",
                    fmt::format("replay: {} frames, every state as recorded", recording.Frames()).c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace App
