/*
 * Checks that a balance table adds up sweep reports per map and role, judges each sum against a
 * band of win shares, and refuses reports whose maps differ. The reports are built in memory by
 * Report and go through the same FromJson call as a report's JSON would, so no files are needed;
 * the file names given to Add serve the error messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/BalanceTable.h"
#include "app/SweepReport.h"

namespace {

using nlohmann::json;

// A one-role report of a sweep: per map, its name and the wins and losses of that role.
App::SweepReport Report(uint64_t seed, const std::string& role,
                        const std::vector<std::tuple<std::string, int, int>>& maps) {
    // The match count is summed from the same wins and losses as the list, so the report agrees
    // with itself: {2, 3} and {5, 0} give 10 matches. Each map's index is its place in the
    // argument.
    json list = json::array();
    int matches = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        const auto& [name, wins, losses] = maps[i];
        matches += wins + losses;
        list.push_back({{"index", i},
                        {"name", name},
                        {role,
                         {{"wins", wins},
                          {"losses", losses},
                          {"caught_total", wins + losses},
                          {"milliseconds_total", 1000 * (wins + losses)},
                          {"hiders", 6}}}});
    }
    return App::SweepReport::FromJson(
        {{"format", "tallgrass-sweep-report"},
         {"version", 1},
         {"run",
          {{"seed", seed}, {"matches", matches}, {"role", role}, {"autoplay", true}, {"fixed_dt", 0.016}}},
         {"played", {{1, matches}}},
         {"maps", list}},
        "report.json");
}

// Several seeds and both roles add up per map and role; each cell is held to the band with its
// edges inside.
TEST(BalanceTable, SumsSeedsAndRolesAndMarksTheCellsOutsideTheBand) {
    App::BalanceTable table;
    table.Add(Report(1, "seeker", {{"Meadow", 2, 3}, {"Walls", 5, 0}}), "a.json");
    table.Add(Report(2, "seeker", {{"Meadow", 1, 4}, {"Walls", 4, 1}}), "b.json");
    table.Add(Report(1, "hider", {{"Meadow", 8, 2}, {"Walls", 1, 9}}), "c.json");
    const auto cells = table.Cells();
    // Two maps times two roles. An assertion, because the lines below index the cells. They are
    // grouped by map, with the seeker's before the hider's.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0].mapName, "Meadow");
    EXPECT_EQ(cells[0].role, "seeker");
    // Meadow's seeker won 2 + 1 over the two seeds, out of 5 + 5 matches.
    EXPECT_EQ(cells[0].totals.wins, 3);
    EXPECT_EQ(cells[0].totals.Matches(), 10);
    EXPECT_EQ(cells[1].role, "hider");
    EXPECT_EQ(cells[3].mapName, "Walls");
    // 10 matches from each seeker report and 20 from the hider's. Seed 1 came in with two of them
    // and is listed once.
    EXPECT_EQ(table.Matches(), 40);
    EXPECT_EQ(table.Seeds(), (std::vector<uint64_t>{1, 2}));

    const App::BalanceBand band{0.3, 0.8};
    // 0 means inside the band, 1 above it and -1 below.
    EXPECT_EQ(cells[0].Against(band), 0);   // 30 %: on the low edge
    EXPECT_EQ(cells[1].Against(band), 0);   // 80 %: on the high edge
    EXPECT_EQ(cells[2].Against(band), 1);   // 90 %
    EXPECT_EQ(cells[3].Against(band), -1);  // 10 %
    // One cell outside is enough to fail the table. The wider band passes because 10 % and 90 %
    // then lie on its edges.
    EXPECT_FALSE(table.Inside(band));
    EXPECT_TRUE(table.Inside({0.1, 0.9}));

    const std::string text = table.Text(band);
    EXPECT_NE(text.find("seeds 1, 2, band 30-80 %"), std::string::npos) << text;
    // The run of spaces is part of the expectation, so this pins the column widths as well as the
    // numbers.
    EXPECT_NE(text.find("Walls (map 1)          seeker       9       10    90.0 %  ABOVE 80 %"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Walls (map 1)          hider        1       10    10.0 %  BELOW 30 %"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("2 of 4 cells outside the band 30-80 %"), std::string::npos) << text;
    EXPECT_NE(table.Text({0.1, 0.9}).find("every cell in the band 10-90 %"), std::string::npos);

    // The chart is the sweep's, of the sums, and says which seeds they are.
    const std::string svg = table.Svg(band);
    // The leading ">" and the closing tag make this the full text of one element, not a piece of a
    // longer one.
    EXPECT_NE(svg.find(">40 matches at seeds 1, 2, built-in player; band 30-80 %</text>"), std::string::npos)
        << svg;
    EXPECT_NE(svg.find("90 % won"), std::string::npos);
    EXPECT_NE(svg.find("Walls (map 1)"), std::string::npos);
}

TEST(BalanceTable, RefusesReportsOfAnotherMapSet) {
    App::BalanceTable table;
    table.Add(Report(1, "seeker", {{"Meadow", 1, 1}}), "a.json");
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared. Both
    // reports have a map 0, and only its name differs.
    try {
        table.Add(Report(2, "seeker", {{"Ring", 1, 1}}), "b.json");
        ADD_FAILURE() << "summed another map into Meadow";
    } catch (const App::ReportError& e) {
        EXPECT_STREQ(e.what(), "b.json: field 'maps': map 0 is Ring, another report's is Meadow");
    }
    // The band 0 to 1 admits any win share, so the empty table alone can cause the refusal.
    EXPECT_FALSE(App::BalanceTable().Inside({0, 1}));  // nothing played is no balance
}

}  // namespace
