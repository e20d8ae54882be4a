/*
 * Checks the sweep report end to end: building it from match records, merging the reports of
 * shards, writing and reading JSON, and drawing the chart. Most tests start from the same six
 * records and run key, cut them into match ranges or alter the JSON of a good report, and compare
 * the outcome with the report of the whole run. Refusals are checked by the text of the thrown
 * error, which must name the file at fault and the field. Merge takes its file names in the same
 * order as its reports, so an error's name follows the position in that list.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/MatchSupervisor.h"
#include "app/SweepReport.h"

namespace {

using App::MatchRecord;
using App::SweepReport;

// Seed 99 and six matches, then the role setting, a flag and the fixed time step. Reports merge
// only when this run data agrees, and no played range may go past the match count.
const App::SweepKey kKey{99, 6, "alternate", true, 1.0f / 60};

// Six matches over two maps, with lengths whose float sums depend on their order.
std::vector<MatchRecord> Records() {
    // Odd matches are seekers on map 0, even ones hiders on map 1, so each map has one role. The
    // expected totals in the tests below are worked out from these rows.
    return {{1, "seeker", 0, "Meadow", true, 6, 6, 20.1f, "All hiders found!"},
            {2, "hider", 1, "Walls", false, 6, 6, 12.3f, "You have been caught"},
            {3, "seeker", 0, "Meadow", false, 4, 6, 33.0f, "2 players escaped you"},
            {4, "hider", 1, "Walls", true, 2, 6, 33.0f, "You survived!"},
            {5, "seeker", 0, "Meadow", true, 6, 6, 0.7f, "All hiders found!"},
            {6, "hider", 1, "Walls", true, 0, 6, 33.0f, "You survived!"}};
}

// Both ends are included, and the records keep their match numbers, so neighbouring parts such as
// 1-2 and 3-4 share nothing and leave no gap.
std::vector<MatchRecord> Part(int first, int last) {
    std::vector<MatchRecord> out;
    for (const auto& r : Records())
        if (r.index >= first && r.index <= last) out.push_back(r);
    return out;
}

TEST(SweepReport, ShardsMergeIntoTheReportOfTheWholeRun) {
    const SweepReport whole(kKey, {1, 6}, Records());
    // The shards are handed over out of match order, last one first, since the merged report must
    // not depend on the order of the files.
    const SweepReport merged =
        SweepReport::Merge({SweepReport(kKey, {5, 6}, Part(5, 6)), SweepReport(kKey, {1, 2}, Part(1, 2)),
                            SweepReport(kKey, {3, 4}, Part(3, 4))},
                           {"c.json", "a.json", "b.json"});
    // Comparing the written text rather than single fields also catches a last-digit difference in
    // a mean or another order of the maps.
    EXPECT_EQ(merged.ToJson().dump(), whole.ToJson().dump());

    const auto json = whole.ToJson();
    // Matches 1, 3 and 5: two wins, and 6 + 4 + 6 = 16 caught over three matches.
    const auto& seeker = json["maps"][0]["seeker"];
    EXPECT_EQ(seeker["matches"], 3);
    EXPECT_EQ(seeker["wins"], 2);
    EXPECT_DOUBLE_EQ(seeker["win_rate"].get<double>(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(seeker["caught_mean"].get<double>(), 16.0 / 3.0);
    // The time is totalled in whole milliseconds, 53800 here. Integer sums come out the same in
    // whatever order shards are added, which float seconds would not.
    EXPECT_EQ(seeker["milliseconds_total"], 20100 + 33000 + 700);
    EXPECT_EQ(json["summary"]["hider"]["wins"], 2);
    EXPECT_EQ(json["played"], nlohmann::json::parse("[[1, 6]]"));
}

TEST(SweepReport, ReadsBackWhatItWrites) {
    const SweepReport whole(kKey, {1, 6}, Records());
    const SweepReport read = SweepReport::FromJson(whole.ToJson(), "whole.json");
    EXPECT_EQ(read.ToJson().dump(), whole.ToJson().dump());
    EXPECT_EQ(read.Key(), kKey);
}

TEST(SweepReport, RefusesPartsOfDifferentRunsAndOverlappingParts) {
    App::SweepKey other = kKey;
    other.seed = 100;
    const SweepReport a(kKey, {1, 3}, Part(1, 3));
    try {
        SweepReport::Merge({a, SweepReport(other, {4, 6}, Part(4, 6))}, {"a.json", "b.json"});
        FAIL() << "merged reports of two seeds";
    } catch (const App::ReportError& e) {
        EXPECT_NE(std::string(e.what()).find("b.json: field 'run'"), std::string::npos) << e.what();
    }
    try {
        // The ranges 1-3 and 3-6 share just match 3, so the error has to give the overlap as 3-3
        // and blame the second file.
        SweepReport::Merge({a, SweepReport(kKey, {3, 6}, Part(3, 6))}, {"a.json", "b.json"});
        FAIL() << "merged overlapping reports";
    } catch (const App::ReportError& e) {
        EXPECT_NE(std::string(e.what()).find("b.json: field 'played': matches 3-3"), std::string::npos)
            << e.what();
    }
}

TEST(SweepReport, ABadFileNamesTheFileAndTheField) {
    const nlohmann::json good = SweepReport(kKey, {1, 6}, Records()).ToJson();
    // Each case makes one change to a good report, so the named field can only come from that
    // change. The match count 4294967336 is 2^32 + 40 and would pass as 40 if cut to 32 bits; the
    // played range 1-7 goes past the run's six matches.
    const std::vector<std::pair<std::function<void(nlohmann::json&)>, std::string>> cases = {
        {[](auto& j) { j["format"] = "other"; }, "field 'format'"},
        {[](auto& j) { j["format"] = 5; }, "field 'format'"},
        {[](auto& j) { j["run"]["seed"] = -1; }, "field 'run.seed'"},
        {[](auto& j) { j["run"]["matches"] = 4294967336ull; }, "field 'run.matches'"},
        {[](auto& j) { j["run"]["role"] = "both"; }, "field 'run.role'"},
        {[](auto& j) { j["played"][0][1] = 7; }, "field 'played[0]'"},
        {[](auto& j) { j["maps"][0]["seeker"]["wins"] = "two"; }, "field 'maps[0].seeker.wins'"},
        {[](auto& j) { j["maps"][1].erase("name"); }, "field 'maps[1].name'"},
        // Beyond float range it would read as an infinity and be written back as null.
        {[](auto& j) { j["run"]["fixed_dt"] = 1e300; }, "field 'run.fixed_dt'"},
        {[](auto& j) { j["run"]["fixed_dt"] = 0; }, "field 'run.fixed_dt'"},
        {[](auto& j) { j["maps"][1]["index"] = 0; }, "field 'maps[1].index': map 0 is listed twice"},
    };
    for (const auto& [spoil, field] : cases) {
        nlohmann::json bad = good;
        spoil(bad);
        try {
            SweepReport::FromJson(bad, "bad.json");
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted a report with a bad " << field;
        } catch (const App::ReportError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json: " + field), std::string::npos) << e.what();
        }
    }
}

// Totals at the largest values the reader takes: a merge (or the summary over the maps of one
// report) that would pass them is refused naming the file and the field, never summed into an
// overflow or into a report that the reader then refuses.
TEST(SweepReport, TotalsNeverPassWhatTheReaderTakes) {
    // Builds a report that played the single match `first` and adds maps with the given totals by
    // hand. The reader does not hold wins against the matches played, which lets the totals sit at
    // their bounds. Parts need different `first` values, from 1 to 6, or Merge would refuse them
    // as overlapping.
    const auto report = [](int64_t wins, int64_t caught, int maps, int first) {
        nlohmann::json j = SweepReport(kKey, {first, first}, {}).ToJson();
        for (int m = 0; m < maps; ++m)
            j["maps"].push_back({{"index", m},
                                 {"name", "Meadow"},
                                 {"seeker",
                                  {{"wins", wins},
                                   {"losses", 0},
                                   {"caught_total", caught},
                                   {"hiders", 6},
                                   {"milliseconds_total", 0}}}});
        return j;
    };
    constexpr int64_t kIntMax = 2147483647;
    // Equals 2^61 - 1. Four such totals still fit in int64_t and a fifth does not, hence the five
    // parts and five maps used below.
    constexpr int64_t kTotalMax = 9223372036854775807 / 4;
    // Reports the reader takes merge into one it takes too.
    {
        std::vector<SweepReport> parts;
        // Halving rounds down, so two parts add up to one below each bound: 2147483646 wins and
        // 2^61 - 2 caught.
        for (int i = 1; i <= 2; ++i)
            parts.push_back(SweepReport::FromJson(report(kIntMax / 2, kTotalMax / 2, 1, i), "part.json"));
        const SweepReport merged = SweepReport::Merge(parts, {"a.json", "b.json"});
        EXPECT_EQ(SweepReport::FromJson(merged.ToJson(), "merged.json").ToJson(), merged.ToJson());
    }
    struct Case {
        int64_t wins, caught;
        int parts;
        const char* message;
    };
    // In both cases the first part already sits at the bound, so the second one, r2.json, is
    // named, even where five parts are given.
    const Case cases[] = {
        {kIntMax, 0, 2, "r2.json: field 'maps[0].seeker.wins': the merged total would pass 2147483647"},
        {0, kTotalMax, 5, "r2.json: field 'maps[0].seeker.caught_total'"},
    };
    for (const Case& c : cases) {
        std::vector<SweepReport> parts;
        std::vector<std::string> names;
        for (int i = 1; i <= c.parts; ++i) {
            parts.push_back(SweepReport::FromJson(report(c.wins, c.caught, 1, i), "part.json"));
            names.push_back(fmt::format("r{}.json", i));
        }
        try {
            SweepReport::Merge(parts, names);
            ADD_FAILURE() << "merged past the bounds; wanted: " << c.message;
        } catch (const App::ReportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Within one report, the summary over its maps is held to the same bound.
    try {
        // Map 0 alone reaches the bound, so the sum passes it at maps[1], before the fifth map
        // could overflow the integer.
        SweepReport::FromJson(report(0, kTotalMax, 5, 1), "five.json");
        ADD_FAILURE() << "read a report whose summary overflows";
    } catch (const App::ReportError& e) {
        EXPECT_NE(std::string(e.what()).find("five.json: field 'maps[1].seeker.caught_total': the total over "
                                             "all maps would pass"),
                  std::string::npos)
            << e.what();
    }
}

// Many shards of interleaved single matches: sorted once, the overlap check is quick, and an
// overlap among them is still found and named.
TEST(SweepReport, ManyInterleavedShardsMergeAndTheirOverlapIsFound) {
    constexpr int kParts = 20;
    constexpr int kRanges = 45000;
    App::SweepKey key = kKey;
    // Raised to 900000 because the highest number dealt out, 20 + 44999 * 20, must still lie
    // within the run.
    key.matches = kParts * kRanges;
    const nlohmann::json base = SweepReport(key, {1, 0}, {}).ToJson();
    const auto part = [&](int p, bool overlapping) {
        nlohmann::json j = base;
        j["played"] = nlohmann::json::array();
        // Part p takes every twentieth match from p + 1 on, so no two ranges within a part touch.
        // Match 12345 is 5 + 617 * 20 and so belongs to p = 4, written as p5.json.
        for (int r = 0; r < kRanges; ++r) j["played"].push_back({p + 1 + r * kParts, p + 1 + r * kParts});
        if (overlapping) j["played"].push_back({12345, 12345});  // part 5's
        return SweepReport::FromJson(j, "part.json");
    };
    std::vector<SweepReport> parts;
    std::vector<std::string> names;
    for (int p = 0; p < kParts; ++p) {
        parts.push_back(part(p, p == kParts - 1));
        names.push_back(fmt::format("p{}.json", p + 1));
    }
    try {
        SweepReport::Merge(parts, names);
        ADD_FAILURE() << "merged overlapping shards";
    } catch (const App::ReportError& e) {
        EXPECT_NE(std::string(e.what()).find("p20.json: field 'played': matches 12345-12345"),
                  std::string::npos)
            << e.what();
    }
    // With the extra match gone the same shards fit together without a gap, and 900000 single
    // ranges join into one.
    parts.back() = part(kParts - 1, false);
    const SweepReport merged = SweepReport::Merge(parts, names);
    EXPECT_EQ(merged.Played(), (std::vector<App::MatchRange>{{1, kParts * kRanges}}));
}

TEST(SweepReport, ChartShowsEveryMapAndRoleWithItsMatchCount) {
    std::vector<MatchRecord> records = Records();
    records[0].mapName = "Fox & <Hound>";
    // The new name goes to all records of map 0, so that the map has one name throughout.
    for (auto& r : records)
        if (r.map == 0) r.mapName = records[0].mapName;
    const std::string svg = SweepReport(kKey, {1, 6}, records).Svg();
    EXPECT_NE(svg.find("Fox &amp; &lt;Hound&gt; (map 0)"), std::string::npos);
    EXPECT_NE(svg.find("Walls (map 1)"), std::string::npos);
    EXPECT_NE(svg.find("67 % won"), std::string::npos);         // seekers on map 0: 2 of 3
    EXPECT_NE(svg.find("5.3 of 6 caught"), std::string::npos);  // 16 caught in 3 matches
    EXPECT_NE(svg.find("3 matches"), std::string::npos);
    // An escaped name has "amp;" right after the ampersand, so this text with a space there could
    // only come from a raw one.
    EXPECT_EQ(svg.find("Fox & "), std::string::npos);
}

}  // namespace
