// CLI11 is slow to compile: it is included here only.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/App.h"

namespace App {

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Tallgrass: hide-and-seek in tall grass.", "tallgrass"};
    uint64_t seed = 0;
    cli.add_flag("--headless", o.headless, "Run without a window, on the software renderer");
    cli.add_flag("--autoplay", o.autoplay, "A built-in player drives the finger");
    cli.add_option("--role", o.role, "Press this role button at the start of each match")
        ->check(CLI::IsMember({"seeker", "hider"}));
    cli.add_option("--matches", o.matches, "Play N matches, reloading between them, then quit")
        ->check(CLI::PositiveNumber);
    cli.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::PositiveNumber);
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the shared random generator");
    cli.add_option("--fixed-dt", o.fixedDt, "Seconds per headless frame (default 1/60)")
        ->check(CLI::Range(0.0001f, 1.0f));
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
    if (seedOption->count() > 0) o.seed = seed;
    return o;
}

}  // namespace App
