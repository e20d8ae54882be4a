/*
 * Adds up the match totals of several sweep reports by map index and role, and holds the win rate
 * of each cell against a band. Add does the merging; the other methods work out their results from
 * the stored totals when asked, mostly through Cells. Text prints the cells as a table, while Svg
 * packs the sums into one report and lets SweepReport draw it. The order of the Add calls does not
 * change the sums, but it sets the order of the seeds, and the last report's frame time is the one
 * kept.
 */
#include "app/BalanceTable.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace App {

namespace {

// Rounded to a tenth of a percent, with no trailing zero: 0.3 gives "30", 0.125 gives "12.5" and
// 0.3333 gives "33.3".
std::string Percent(double fraction) {
    return fmt::format("{:g}", std::round(fraction * 1000) / 10);
}

std::string BandText(BalanceBand band) {
    return fmt::format("{}-{} %", Percent(band.low), Percent(band.high));
}

std::string SeedList(const std::vector<uint64_t>& seeds) {
    std::string out;
    for (uint64_t s : seeds) out += (out.empty() ? "" : ", ") + std::to_string(s);
    return out;
}

}  // namespace

double BalanceCell::WinRate() const {
    // A cell without matches has a rate of 0 instead of a division by zero.
    const int64_t n = totals.Matches();
    return n > 0 ? static_cast<double>(totals.wins) / static_cast<double>(n) : 0.0;
}

int BalanceCell::Against(BalanceBand band) const {
    // Compared in whole wins, so that a rate exactly on an edge is inside whatever the rounding.
    const double n = static_cast<double>(totals.Matches()), wins = static_cast<double>(totals.wins);
    // For the band 0.3 to 0.8 and 10 matches, 3 to 8 wins are inside, 2 is below and 9 above. The
    // slack of 1e-9 is far less than one win, so it only absorbs rounding. With no matches both
    // tests fail and the cell counts as inside.
    if (wins < band.low * n - 1e-9) return -1;
    if (wins > band.high * n + 1e-9) return 1;
    return 0;
}

void BalanceTable::Add(const SweepReport& report, const std::string& name) {
    for (const auto& [index, map] : report.Maps()) {
        // A new map starts with no roles and is filled by the same loop that adds to a known one.
        // The name check comes before that loop, so totals of two different maps are not mixed.
        auto [it, fresh] = _maps.try_emplace(index, MapTotals{map.name, {}});
        if (!fresh && it->second.name != map.name)
            throw ReportError(fmt::format("{}: field 'maps': map {} is {}, another report's is {}", name,
                                          index, map.name, it->second.name));
        for (const auto& [role, totals] : map.roles) it->second.roles[role].Add(totals);
    }
    const uint64_t seed = report.Key().seed;
    // Reports of the same seed, say one per role, list it once.
    if (std::find(_seeds.begin(), _seeds.end(), seed) == _seeds.end()) _seeds.push_back(seed);
    // One report played without the built-in player is enough to clear this for the whole table.
    _autoplay = _autoplay && report.Key().autoplay;
    _fixedDt = report.Key().fixedDt;
}

std::vector<BalanceCell> BalanceTable::Cells() const {
    std::vector<BalanceCell> cells;
    for (const auto& [index, map] : _maps)
        for (const char* role : {"seeker", "hider"})
            if (auto it = map.roles.find(role); it != map.roles.end())
                cells.push_back({index, map.name, role, it->second});
    return cells;
}

int64_t BalanceTable::Matches() const {
    int64_t n = 0;
    for (const BalanceCell& cell : Cells()) n += cell.totals.Matches();
    return n;
}

bool BalanceTable::Inside(BalanceBand band) const {
    const auto cells = Cells();
    // An empty table is not inside the band; all_of alone would say true for it.
    return !cells.empty() && std::all_of(cells.begin(), cells.end(),
                                         [&](const BalanceCell& c) { return c.Against(band) == 0; });
}

std::string BalanceTable::Text(BalanceBand band) const {
    std::string out = fmt::format("Win rate of the built-in player per map and role, seeds {}, band {}\n",
                                  SeedList(_seeds), BandText(band));
    out += fmt::format("{:<22} {:<7} {:>6} {:>8} {:>9}\n", "map", "role", "wins", "matches", "win rate");
    int outside = 0;
    const auto cells = Cells();
    for (const BalanceCell& c : cells) {
        const int against = c.Against(band);
        // Adds 1 for a cell on either side of the band.
        outside += against != 0;
        const std::string mark = against < 0   ? fmt::format("BELOW {} %", Percent(band.low))
                                 : against > 0 ? fmt::format("ABOVE {} %", Percent(band.high))
                                               : "in band";
        out += fmt::format("{:<22} {:<7} {:>6} {:>8} {:>7.1f} %  {}\n",
                           fmt::format("{} (map {})", c.mapName, c.map), c.role, c.totals.wins,
                           c.totals.Matches(), c.WinRate() * 100, mark);
    }
    if (cells.empty())
        out += "no matches\n";
    else if (outside == 0)
        out += fmt::format("every cell in the band {}\n", BandText(band));
    else
        out += fmt::format("{} of {} cells outside the band {}\n", outside, cells.size(), BandText(band));
    return out;
}

std::string BalanceTable::Svg(BalanceBand band) const {
    // The sweep's own chart, drawn from a report that holds the summed totals.
    const int64_t matches = std::max<int64_t>(Matches(), 1);
    nlohmann::json maps = nlohmann::json::array();
    for (const auto& [index, map] : _maps) {
        nlohmann::json entry = {{"index", index}, {"name", map.name}};
        for (const auto& [role, t] : map.roles)
            entry[role] = {{"wins", t.wins},
                           {"losses", t.losses},
                           {"caught_total", t.caught},
                           {"milliseconds_total", t.milliseconds},
                           {"hiders", t.hiders}};
        maps.push_back(entry);
    }
    const nlohmann::json summed = {{"format", "tallgrass-sweep-report"},
                                   {"version", 1},
                                   {"run",
                                    {{"seed", _seeds.empty() ? 0 : _seeds.front()},
                                     {"matches", matches},
                                     {"role", "alternate"},
                                     {"autoplay", _autoplay},
                                     {"fixed_dt", _fixedDt}}},
                                   {"played", {{1, matches}}},
                                   {"maps", maps}};
    std::string svg = SweepReport::FromJson(summed, "balance").Svg();
    // Its subtitle would name one seed: say what the totals are.
    const std::string open = "class=\"sub\">";
    const size_t from = svg.find(open);
    const size_t to = from == std::string::npos ? from : svg.find("</text>", from);
    // Only the text between the opening tag and its closing one is swapped. If either is not
    // found, the chart keeps the subtitle it was drawn with. The count here is the real one, which
    // may be 0.
    if (to != std::string::npos)
        svg.replace(from + open.size(), to - from - open.size(),
                    fmt::format("{} matches at seeds {}, {}; band {}", Matches(), SeedList(_seeds),
                                _autoplay ? "built-in player" : "no player input", BandText(band)));
    return svg;
}

}  // namespace App
