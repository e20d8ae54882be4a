// CLI11 is slow to compile: it is included here only.
#include <CLI/CLI.hpp>
#include <iostream>
#include <limits>

#include "app/App.h"
#include "app/FlagValues.h"

namespace App {

namespace {
constexpr int64_t kIntMax = std::numeric_limits<int>::max();

// Numbers are read by our own parser: CLI11's accepts NaN, wraps negative seeds and prints its
// ranges with every digit of the largest double.
template <class F>
CLI::Option* AddValue(CLI::App& cli, const std::string& name, const std::string& description, F read) {
    return cli.add_option_function<std::string>(
        name,
        [name, read](const std::string& text) {
            try {
                read(text);
            } catch (const FlagValueError& e) {
                throw CLI::ValidationError(e.what());
            }
        },
        description);
}

CLI::Option* AddWholeNumber(CLI::App& cli, const std::string& name, int& target, int64_t min, int64_t max,
                            const std::string& description) {
    return AddValue(cli, name, description, [&target, name, min, max](const std::string& text) {
        target = static_cast<int>(ParseWholeNumber(name, text, min, max));
    });
}

}  // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Tallgrass: hide-and-seek in tall grass.", "tallgrass"};
    cli.add_flag("--headless", o.headless, "Run without a window, on the software renderer");
    cli.add_flag("--autoplay", o.autoplay, "A built-in player drives the finger");
    cli.add_option("--role", o.role, "Press this role button at the start of each match")
        ->check(CLI::IsMember({"seeker", "hider"}));
    AddWholeNumber(cli, "--matches", o.matches, 1, kIntMax,
                   "Play N matches, reloading between them, then quit");
    AddWholeNumber(cli, "--frames", o.frames, 1, kIntMax, "Quit after N frames");
    AddValue(cli, "--seed", "Seed of the shared random generator (0 to 2^64-1)",
             [&o](const std::string& text) { o.seed = ParseSeed("--seed", text); });
    AddValue(cli, "--fixed-dt", "Seconds per headless frame (default 1/60)",
             [&o](const std::string& text) { o.fixedDt = ParseSeconds("--fixed-dt", text, 0.0001f, 1.0f); });
    cli.add_option("--data-dir", o.dataDir, "Folder for preferences, analytics and screenshots");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame before quitting");
    cli.add_option("--demo", o.demo, "Run a demo instead of the game")->check(CLI::IsMember(DemoNames()));
    cli.add_flag("--fps", o.showFps, "Show the frame rate");
    cli.add_flag("--debug-draw", o.debugDraw, "Draw gizmos and debug overlays");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tallgrass: " << e.what() << "\n\n" << cli.help();
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

}  // namespace App
