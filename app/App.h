#pragma once
// The command line and the two ways of running: a window, or headless.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace Engine {
class Runtime;
}

namespace App {

// The screen a headless run draws to, unless its recording says otherwise: a phone, upright.
inline constexpr Engine::Vector2Int kHeadlessScreen{540, 960};

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string role;              // "seeker", "hider" or empty: press that role button at start
    int matches = 0;               // 0: play until quit
    int frames = 0;                // 0: no frame limit
    std::optional<uint64_t> seed;  // none: seeded from entropy
    float fixedDt = 1.0f / 60.0f;  // seconds per headless frame
    std::string dataDir;
    std::string screenshot;  // PNG of the last frame before quitting
    std::string demo;        // a toolkit demo instead of the game
    bool showFps = false;
    bool debugDraw = false;

    // Sweeps: headless --matches spread over workers (0: one per core for a long run), threads
    // of this process unless --workers processes.
    int jobs = 0;
    bool workerProcesses = false;
    std::string report;  // FILE.json or FILE.svg: the summaries of the run (or of the merged reports)
    int shardIndex = 1;  // --shard I/N: play only the I-th of N slices of the match list
    int shardCount = 1;
    std::vector<std::string> mergeReports;  // shard reports combined into --report instead of playing

    std::string record;  // the finger's input per frame, with a state hash, for --replay
    std::string replay;

    bool monkey = false;  // random taps, drags, keys, resizes and focus losses, seeded by --seed
};

// Parses the command line. On a bad flag or value it prints the usage and returns the exit
// status in exitCode (2); for --help, 0.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

// The options of this run, for the scene builder (autoplay, the match loop).
void SetCurrentOptions(const Options& options);
const Options& CurrentOptions();

// Registers every scene the executable can load (the game scene at index 0 among them), and
// the game's shaders with the engine.
void RegisterScenes();
// Sets up the current engine context for a run: its options, data folder, prefs, settings, map
// rotation and seed. A run does so once; each of a sweep's worker threads does so in its own.
void PrepareContext(const Options& options);

// Loads the scene a run starts with: the game (index 0), or the demo that --demo names.
// Loads the game scene, or the demo that options.demo names (std::invalid_argument if none does).
void LoadStartScene(Engine::Runtime& runtime, const Options& options);
// The names --demo accepts.
std::vector<std::string> DemoNames();
// The window's title: "Tallgrass", or the demo's ("Tallgrass: grass demo").
std::string WindowTitle(const Options& options);

// Exit statuses: 0 done, 1 an error (or a failed match run or screenshot), 2 a bad command
// line, 3 a headless run that played but could not save to its data folder.
inline constexpr int kExitSaveFailed = 3;

int Run(const Options& options);
// Once per run, from the game scene's builder: with --autoplay, --role or --matches, the match
// loop that presses the buttons, prints the match lines and quits; with --autoplay also the
// built-in player as the input source. False when nothing was asked for.
bool InstallMatchRun(Engine::Runtime& runtime, const Options& options);
// The match loop of this run, or nullptr.
class MatchSupervisor* CurrentMatchRun();
int RunHeadless(const Options& options);
int RunWindowed(const Options& options);

}  // namespace App
