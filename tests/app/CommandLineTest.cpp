/*
 * Feeds argument lists to App::ParseCommandLine and checks the options it returns, or the exit
 * code and first error line when it returns none. Parse does the work for all the tests: it builds
 * an argv, captures stderr around the call and packs the outcome into a Parsed. Refusals are
 * mostly tables of Refused cases run through one loop, and accepted command lines are checked
 * field by field. No match is played here, since parsing is all that is called.
 */
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "app/App.h"
#include "toolkit/Orlemby.h"

namespace {

struct Parsed {
    std::optional<App::Options> options;
    // Starts at a value that no test expects, so a parse that never sets it can't pass for exit
    // code 0 or 2.
    int exitCode = -1;
    std::string error;  // the first line written to stderr
};

// Takes the arguments without the program's name and puts that in front, as a real argv has it.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tallgrass");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // parse is over. It is this function's own copy, which leaves the caller's list alone.
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    testing::internal::CaptureStderr();
    p.options = App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.exitCode);
    const std::string err = testing::internal::GetCapturedStderr();
    // Without a newline find() gives npos and the whole text is kept; with nothing written the
    // error is empty.
    p.error = err.substr(0, err.find('\n'));
    return p;
}

struct Refused {
    std::vector<std::string> args;
    // A part of the expected first error line, not all of it.
    std::string message;
};

// Each of these was accepted, hung or answered with a range of hundreds of digits.
TEST(CommandLine, RefusesBadNumbersWithAReadableMessage) {
    // The upper end is 2^64 - 1, the largest seed. The cases below include the number just past
    // it.
    const std::string seedRange = "--seed: expected a whole number from 0 to 18446744073709551615";
    // For most flags one case spells out the range and the others check just the "got" part, which
    // shows that the value is quoted back as it was typed.
    const std::vector<Refused> cases = {
        {{"--fixed-dt", "nan"}, "--fixed-dt: expected seconds from 0.0001 to 1, got 'nan'"},
        {{"--fixed-dt", "-nan"}, "got '-nan'"},
        {{"--fixed-dt", "inf"}, "got 'inf'"},
        {{"--fixed-dt", "infinity"}, "got 'infinity'"},
        {{"--fixed-dt", "1e400"}, "got '1e400'"},
        {{"--fixed-dt", "0"}, "got '0'"},
        {{"--seed", "-1"}, seedRange + ", got '-1'"},
        {{"--seed", "18446744073709551616"}, seedRange + ", got '18446744073709551616'"},
        {{"--seed", "1e23"}, seedRange + ", got '1e23'"},
        {{"--seed", "12abc"}, "got '12abc'"},
        {{"--seed", ""}, "got ''"},
        {{"--matches", "0"}, "--matches: expected a whole number from 1 to 2147483647, got '0'"},
        {{"--matches", "2147483648"}, "got '2147483648'"},
        {{"--matches", "1.5"}, "got '1.5'"},
        {{"--frames", "abc"}, "--frames: expected a whole number from 1 to 2147483647, got 'abc'"},
        {{"--frames", "-3"}, "got '-3'"},
        {{"--jobs", "0"}, "--jobs: expected a whole number from 1 to 1024, got '0'"},
        {{"--shard", "3/2"}, "--shard: expected I/N with 1 <= I <= N, got '3/2'"},
        {{"--shard", "0/2"}, "got '0/2'"},
        {{"--shard", "2"}, "got '2'"},
    };
    // The longest number a good message holds is the largest seed, at 20 digits. A run of 21 or
    // more means that a range was printed in full, as the largest double would be with its 309
    // digits.
    const std::regex longNumber("[0-9]{21,}");
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        // Reads two arguments, so every case in this table has to be a flag with its value.
        const std::string shown = c.args[0] + " " + c.args[1];
        EXPECT_FALSE(p.options) << shown;
        EXPECT_EQ(p.exitCode, 2) << shown;
        EXPECT_NE(p.error.find(c.message), std::string::npos) << shown << ": " << p.error;
        EXPECT_FALSE(std::regex_search(p.error, longNumber)) << shown << ": " << p.error;
    }
}

TEST(CommandLine, ReadsNumbersAtTheEdgesOfTheirRanges) {
    // The largest accepted values together on one line; the table of refusals above holds the seed
    // and the match count that are one higher.
    const Parsed largest =
        Parse({"--seed", "18446744073709551615", "--fixed-dt", "1", "--matches", "2147483647"});
    ASSERT_TRUE(largest.options) << largest.error;
    EXPECT_EQ(largest.options->seed, std::numeric_limits<uint64_t>::max());
    // Exact comparison works here because 1 has an exact float form. The smallest step, 0.0001,
    // has none, and below it is only checked to be accepted.
    EXPECT_EQ(largest.options->fixedDt, 1.0f);
    EXPECT_EQ(largest.options->matches, std::numeric_limits<int>::max());

    const Parsed smallest = Parse({"--seed", "0", "--fixed-dt", "0.0001", "--frames", "1"});
    ASSERT_TRUE(smallest.options) << smallest.error;
    EXPECT_EQ(smallest.options->seed, 0u);
    EXPECT_EQ(smallest.options->frames, 1);

    // An empty command line is valid and leaves the seed unset, which differs from the seed 0
    // given just above.
    const Parsed none = Parse({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->seed);
}

TEST(CommandLine, RefusesSweepAndReplayFlagsThatDoNotFit) {
    // These values are mostly well formed by themselves; what is refused is a flag without the one
    // it needs, two that exclude each other, a wrong file ending or an empty name.
    const std::vector<Refused> cases = {
        {{"--jobs", "2"}, "need --headless and --matches"},
        {{"--headless", "--report", "out.txt", "--matches", "2"}, "must end in .json or .svg"},
        {{"--headless", "--matches", "2", "--shard", "1/2"}, "--shard needs --seed"},
        {{"--headless", "--matches", "2", "--jobs", "2", "--frames", "9"},
         "no --screenshot, --frames or --record"},
        {{"--merge-reports", "a.json"}, "needs --report"},
        {{"--headless", "--matches", "2", "--jobs", "2", "--record", "r.rec"},
         "no --screenshot, --frames or --record"},
        {{"--replay", "r.rec", "--seed", "3"}, "--replay takes the run from the recording: no --seed"},
        {{"--replay", "r.rec", "--matches", "3"}, "--replay takes the run from the recording: no --matches"},
        {{"--record", "r.rec", "--demo", "grass"}, "--record records the game, not a demo"},
        {{"--monkey"}, "--monkey needs --frames N"},
        {{"--monkey", "--frames", "9", "--autoplay"}, "--monkey presses the buttons itself"},
        // An empty value is a bad value, never the flag left out.
        {{"--replay", ""}, "--replay: expected a name, got ''"},
        {{"--record", ""}, "--record: expected a name, got ''"},
        {{"--headless", "--matches", "2", "--report", ""}, "--report: expected a name, got ''"},
        {{"--headless", "--screenshot", ""}, "--screenshot: expected a name, got ''"},
        {{"--data-dir", ""}, "--data-dir: expected a name, got ''"},
        {{"--merge-reports", "a.json", "", "--report", "b.json"},
         "--merge-reports: expected file names, got ''"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.options) << c.args[0];
        EXPECT_EQ(p.exitCode, 2) << c.args[0];
        EXPECT_NE(p.error.find(c.message), std::string::npos) << c.args[0] << ": " << p.error;
    }
    // The counterpart to the "--shard needs --seed" case: with a seed given, the same kind of line
    // is accepted. 2/3 is split into index 2 and count 3, and the index stays counted from 1.
    const Parsed shard =
        Parse({"--headless", "--matches", "9", "--seed", "4", "--shard", "2/3", "--jobs", "2"});
    ASSERT_TRUE(shard.options) << shard.error;
    EXPECT_EQ(shard.options->shardIndex, 2);
    EXPECT_EQ(shard.options->shardCount, 3);
    EXPECT_EQ(shard.options->jobs, 2);
}

}  // namespace

namespace {

// --screenshot FILE.jpg used to write PNG bytes under a JPEG name.
TEST(CommandLine, AScreenshotNameMustEndInPng) {
    // The last name contains .png but ends in something else, so a search for the text anywhere in
    // the name would wrongly accept it.
    for (const char* name : {"shot.jpg", "shot.jpeg", "shot", "shot.png.bmp"}) {
        const Parsed p = Parse({"--headless", "--screenshot", name});
        EXPECT_FALSE(p.options) << name;
        EXPECT_EQ(p.exitCode, 2) << name;
        EXPECT_NE(p.error.find("--screenshot: the file name must end in .png"), std::string::npos)
            << name << ": " << p.error;
    }
    // The ending is matched without regard to case, and the name is kept as typed, folder and
    // capitals included.
    for (const char* name : {"shot.png", "dir/Shot.PNG"}) {
        const Parsed p = Parse({"--headless", "--screenshot", name});
        ASSERT_TRUE(p.options) << name << ": " << p.error;
        EXPECT_EQ(p.options->screenshot, name);
    }
}

// --version was refused as an unknown flag (exit 2 with the usage); it prints the version and
// runs nothing, whatever else is on the line.
TEST(CommandLine, VersionPrintsTheVersionAndRunsNothing) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"--headless", "--matches", "3", "--version"}}) {
        // Parse captures stderr itself, so stdout is captured around it here; the two captures are
        // independent.
        testing::internal::CaptureStdout();
        const Parsed p = Parse(args);
        const std::string out = testing::internal::GetCapturedStdout();
        // No options together with exit code 0 means "done, nothing to run", as against the 2 of a
        // refusal.
        EXPECT_FALSE(p.options);
        EXPECT_EQ(p.exitCode, 0);
        EXPECT_EQ(p.error, "");
        // Compares the whole output, so any extra line fails. The number comes from
        // Orlemby::Version(), which keeps the test valid when the version changes.
        EXPECT_EQ(out, std::string("tallgrass ") + Orlemby::Version() + "\n");
    }
}

}  // namespace
