#pragma once
// The balance of the maps: the built-in player's win rate per map and role, summed over the
// reports of several sweeps (other seeds, one role each), held against a band of win rates a
// map must keep each role in so that neither is a formality.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/SweepReport.h"

namespace App {

// Win rates from low to high, both included, as fractions.
struct BalanceBand {
    double low = 0.3;
    double high = 0.8;
};

struct BalanceCell {
    int map = 0;
    std::string mapName;
    std::string role;  // "seeker" or "hider"
    RoleTotals totals;
    double WinRate() const;
    // -1 below the band, 0 inside, 1 above.
    int Against(BalanceBand band) const;
};

class BalanceTable {
public:
    // Adds a report's totals to its maps' cells; ReportError when a map index carries another
    // name than in the reports added before (sweeps of other map sets).
    void Add(const SweepReport& report, const std::string& name);

    // Per map in index order, the seeker before the hider.
    std::vector<BalanceCell> Cells() const;
    std::vector<uint64_t> Seeds() const { return _seeds; }
    int64_t Matches() const;
    bool Inside(BalanceBand band) const;

    // One line per cell with its band mark, and a closing line on how many left the band.
    std::string Text(BalanceBand band) const;
    // The sweep chart of the summed totals, its subtitle telling the seeds and the band.
    std::string Svg(BalanceBand band) const;

private:
    std::map<int, MapTotals> _maps;
    std::vector<uint64_t> _seeds;  // in the order first added
    bool _autoplay = true;
    float _fixedDt = 0;
};

}  // namespace App
