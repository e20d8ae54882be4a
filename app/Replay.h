#pragma once
// --record and --replay: a run's input and state, frame by frame, so that a player's bug report
// becomes a run anyone can play again. A replay feeds the recorded input to a headless run with
// the recorded seed and frame times and compares every frame's state with the recording's; the
// first frame whose state differs is named.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/Recording.h"

namespace Engine {
class Runtime;
}

namespace App {

struct Options;

// What a frame leaves behind that a replay must reproduce: the positions of the active scene's
// rigid bodies and navigation agents, every hider's caught flag and the match clock.
uint64_t StateHash(Engine::Runtime& runtime);

// Writes the recording of a run with these options (whose seed must be set), one frame at a time.
class RunRecorder {
public:
    // RecordingError when the file can't be created.
    RunRecorder(const std::filesystem::path& file, const Options& options);
    // After every frame: the input the frame read and the state it left.
    void Frame(Engine::Runtime& runtime, float deltaTime);
    // Between frames: the window went to the background, which pauses the game.
    void WindowPaused() { _pausedBefore = true; }
    // False (with a logged error) when the recording could not be written whole.
    bool Close();

private:
    RecordingWriter _writer;
    bool _pausedBefore = false;
};

// The options a replay of this recording runs with: the recorded ones, headless.
Options ReplayOptions(const Options& given, const RecordingHeader& header);

// Plays the recording back headless (the options from ReplayOptions, already applied), reading
// it frame by frame as it goes. 0 when every frame's state is as recorded up to the recording's
// closing line, 1 with the first frame that differs, or what the recording lacks, on stderr.
int RunReplay(const Options& options, RecordingReader& recording);

}  // namespace App
