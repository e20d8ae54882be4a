// CLI11 is slow to compile: it is included here only.
#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <limits>

#include "app/App.h"
#include "app/FlagValues.h"
#include "engine/platform/Screenshot.h"
#include "toolkit/Orlemby.h"

namespace App {

namespace {
// Numbers are parsed as 64-bit and checked against this limit, so the later cast to int cannot
// overflow.
constexpr int64_t kIntMax = std::numeric_limits<int>::max();
// The most workers that --jobs accepts.
constexpr int kMaxJobs = 1024;

// Numbers are read by our own parser: CLI11's accepts NaN, wraps negative seeds and prints its
// ranges with every digit of the largest double.
template <class F>
CLI::Option* AddValue(CLI::App& cli, const std::string& name, const std::string& description, F read) {
    // The callback runs during cli.parse, after this function has returned, so it holds its own
    // copies of the name and the reader.
    return cli.add_option_function<std::string>(
        name,
        [name, read](const std::string& text) {
            try {
                read(text);
            } catch (const FlagValueError& e) {
                // Turned into CLI11's own error type, which is a ParseError, so a bad number ends
                // in the same message, usage text and exit status as any other bad flag.
                throw CLI::ValidationError(e.what());
            }
        },
        description);
}

// The target is captured by reference and written during the parse, so it must outlive the parser.
// The limits must fit an int. Callers here pass a minimum of 1, which leaves 0 to mean that the
// flag was not given.
CLI::Option* AddWholeNumber(CLI::App& cli, const std::string& name, int& target, int64_t min, int64_t max,
                            const std::string& description) {
    return AddValue(cli, name, description, [&target, name, min, max](const std::string& text) {
        target = static_cast<int>(ParseWholeNumber(name, text, min, max));
    });
}

// "I/N" with 1 <= I <= N.
void ReadShard(const std::string& text, Options& o) {
    const auto slash = text.find('/');
    const std::string error = "--shard: expected I/N with 1 <= I <= N, got '" + text + "'";
    if (slash == std::string::npos) throw FlagValueError(error);
    try {
        // The count is read first because it is the upper limit for the index: "2/4" passes, "5/4"
        // fails.
        o.shardCount = static_cast<int>(ParseWholeNumber("--shard", text.substr(slash + 1), 1, kIntMax));
        o.shardIndex = static_cast<int>(ParseWholeNumber("--shard", text.substr(0, slash), 1, o.shardCount));
    } catch (const FlagValueError&) {
        // The parser's message would speak of one half only; this one shows the whole value and
        // the expected form.
        throw FlagValueError(error);
    }
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first, since the subtraction would wrap round for a text shorter than
    // the ending. Case matters: "a.JSON" does not end with ".json".
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Combinations the flags alone cannot refuse; the message of the first one broken, or empty.
std::string Conflict(const Options& o, const CLI::App& cli) {
    // An empty name is a bad value, not the flag left out.
    for (const auto& [flag, value] : {std::pair{"--data-dir", &o.dataDir},
                                      {"--screenshot", &o.screenshot},
                                      {"--report", &o.report},
                                      {"--record", &o.record},
                                      {"--replay", &o.replay}})
        if (cli.count(flag) > 0 && value->empty()) return std::string(flag) + ": expected a name, got ''";
    for (const std::string& file : o.mergeReports)
        if (file.empty()) return "--merge-reports: expected file names, got ''";
    // These flags make the run a sweep. A --report that goes with --merge-reports does not count,
    // because nothing is played then, and neither does --shard 1/1, which is the whole list.
    const bool sweepFlags = o.jobs > 0 || cli.count("--workers") > 0 || o.shardCount > 1 ||
                            (!o.report.empty() && o.mergeReports.empty());
    if (!o.report.empty() && !EndsWith(o.report, ".json") && !EndsWith(o.report, ".svg"))
        return "--report: the file name must end in .json or .svg";
    if (!o.screenshot.empty() && !Engine::IsPngPath(o.screenshot))
        return "--screenshot: the file name must end in .png (screenshots are written as PNG only)";
    // Merging is settled here and returns early, so the rules below deal only with runs that play
    // something.
    if (!o.mergeReports.empty()) {
        if (o.report.empty()) return "--merge-reports needs --report OUT.json or OUT.svg";
        if (o.matches > 0 || o.jobs > 0 || o.shardCount > 1)
            return "--merge-reports plays nothing: it takes no --matches, --jobs or --shard";
        return {};
    }
    // Zero matches means --matches was left out, as the parser refuses a 0.
    if (sweepFlags && (!o.headless || o.matches == 0))
        return "--jobs, --workers, --shard and --report need --headless and --matches";
    if (sweepFlags && (!o.screenshot.empty() || o.frames > 0 || !o.record.empty()))
        return "--jobs, --workers, --shard and --report take no --screenshot, --frames or --record";
    // Without a seed each shard would be seeded from entropy, and the slices would not belong to
    // one match list.
    if (o.shardCount > 1 && !o.seed)
        return "--shard needs --seed, so that every shard plays the same matches";
    if (!o.replay.empty()) {
        for (const char* flag : {"--record", "--role", "--matches", "--seed", "--fixed-dt", "--autoplay",
                                 "--demo", "--frames", "--screenshot", "--jobs", "--shard", "--report"})
            if (cli.count(flag) > 0)
                return std::string("--replay takes the run from the recording: no ") + flag;
    }
    if (!o.record.empty() && !o.demo.empty()) return "--record records the game, not a demo";
    // Zero frames means no limit, and --monkey refuses --matches below, so the frame count has to
    // stop the run.
    if (o.monkey && o.frames == 0) return "--monkey needs --frames N, which ends its run";
    if (o.monkey && (o.autoplay || !o.role.empty() || o.matches > 0 || !o.demo.empty() || !o.record.empty()))
        return "--monkey presses the buttons itself: no --autoplay, --role, --matches, --demo or --record";
    return {};
}
}  // namespace

// Fills the options through references and callbacks while CLI11 parses, then checks the
// combinations. exitCode is written only when the result is empty; on success it keeps the
// caller's value.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Tallgrass: hide-and-seek in tall grass.", "tallgrass"};
    cli.add_flag("--headless", o.headless, "Run without a window, on the software renderer");
    cli.add_flag("--autoplay", o.autoplay, "A built-in player drives the finger");
    cli.add_option("--role", o.role, "Press this role button at the start of each match")
        ->check(CLI::IsMember({"seeker", "hider"}))
        ->type_name("ROLE");
    AddWholeNumber(cli, "--matches", o.matches, 1, kIntMax,
                   "Play N matches, reloading between them, then quit")
        ->type_name("N");
    AddWholeNumber(cli, "--frames", o.frames, 1, kIntMax, "Quit after N frames")->type_name("N");
    // Kept as an optional, so seed 0 is a real seed and differs from no seed at all.
    AddValue(cli, "--seed", "Seed of the shared random generator (0 to 2^64-1)",
             [&o](const std::string& text) { o.seed = ParseSeed("--seed", text); })
        ->type_name("S");
    AddValue(cli, "--fixed-dt", "Seconds per headless frame (default 1/60)", [&o](const std::string& text) {
        o.fixedDt = ParseSeconds("--fixed-dt", text, 0.0001f, 1.0f);
    })->type_name("SECONDS");
    cli.add_option("--data-dir", o.dataDir, "Folder for preferences, analytics and screenshots")
        ->type_name("DIR");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame before quitting")
        ->type_name("FILE.png");
    // The accepted names come from DemoNames, so a demo listed there needs no change here.
    cli.add_option("--demo", o.demo, "Run a demo instead of the game")
        ->check(CLI::IsMember(DemoNames()))
        ->type_name("NAME");
    cli.add_flag("--fps", o.showFps, "Show the frame rate");
    cli.add_flag("--debug-draw", o.debugDraw, "Draw gizmos and debug overlays");
    AddWholeNumber(cli, "--jobs", o.jobs, 1, kMaxJobs,
                   "Workers for --matches (default: one per core for long runs)")
        ->type_name("N");
    // The flag sets only a bool, which looks the same for "threads" and for no flag; Conflict
    // therefore asks the parser whether it was given.
    AddValue(cli, "--workers", "Play --jobs in threads of this process (default) or in processes",
             [&o](const std::string& text) {
                 if (text != "threads" && text != "processes")
                     throw FlagValueError("--workers: expected threads or processes, got '" + text + "'");
                 o.workerProcesses = text == "processes";
             })
        ->type_name("threads|processes");
    cli.add_option("--report", o.report, "Write the summaries to FILE.json, or a chart to FILE.svg")
        ->type_name("FILE");
    AddValue(cli, "--shard", "Play only the I-th of N slices of the match list (I/N)",
             [&o](const std::string& text) { ReadShard(text, o); })
        ->type_name("I/N");
    // Takes one or more names after a single flag, as in --merge-reports a.json b.json.
    cli.add_option("--merge-reports", o.mergeReports, "Combine the JSON reports of shards into --report")
        ->expected(1, std::numeric_limits<int>::max())
        ->type_name("FILE.json");
    cli.add_option("--record", o.record, "Record the finger's input and the state of every frame to FILE")
        ->type_name("FILE");
    cli.add_option("--replay", o.replay, "Play a recording back headless, checking every frame's state")
        ->type_name("FILE");
    cli.set_version_flag("--version", std::string("tallgrass ") + Orlemby::Version());
    cli.add_flag("--monkey", o.monkey,
                 "Tap, drag and press keys at random (seeded by --seed) for --frames N");
    try {
        cli.parse(argc, argv);
        // Checked after the parse, when all the values are in place, and thrown inside the try so
        // that a conflict is reported like any bad flag.
        if (const std::string conflict = Conflict(o, cli); !conflict.empty())
            throw CLI::ValidationError(conflict);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // Errors go to the error stream with the usage after them, while requested help goes to
        // standard output.
        std::cerr << "tallgrass: " << e.what() << "\n\n" << cli.help();
        exitCode = 2;
        return std::nullopt;
    }
    // A replay runs headless without the user having to say so. This is set after Conflict, which
    // sees the flags as they were typed.
    if (!o.replay.empty()) o.headless = true;
    return o;
}

}  // namespace App
