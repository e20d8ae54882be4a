#pragma once
// The summaries of a sweep in a form that merges: per map and role only whole-number totals
// (wins, losses, hiders caught, milliseconds played), so the reports of disjoint shards of one
// match list add up to exactly the report one run of the whole list writes. Means and rates are
// derived from the totals when the report is written.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/SweepPlan.h"

namespace App {

struct MatchRecord;

// A report file that can't be read, or reports that don't belong to one match list. The message
// names the file and the field.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What makes two runs play the same match list.
struct SweepKey {
    uint64_t seed = 0;
    int matches = 0;
    std::string role;  // "seeker", "hider", or "alternate" (seeker first)
    bool autoplay = false;
    float fixedDt = 0;
    bool operator==(const SweepKey&) const = default;
};

struct RoleTotals {
    int64_t wins = 0;
    int64_t losses = 0;
    int64_t caught = 0;        // hiders caught, summed over the matches
    int64_t milliseconds = 0;  // match lengths, summed
    int hiders = 0;            // hiders in one match of this map
    int64_t Matches() const { return wins + losses; }
    void Add(const RoleTotals& other);
};

struct MapTotals {
    std::string name;
    std::map<std::string, RoleTotals> roles;  // "seeker", "hider"
};

class SweepReport {
public:
    SweepReport() = default;
    SweepReport(SweepKey key, MatchRange played, const std::vector<MatchRecord>& records);

    const SweepKey& Key() const { return _key; }
    const std::vector<MatchRange>& Played() const { return _played; }
    const std::map<int, MapTotals>& Maps() const { return _maps; }
    // Both roles over every map.
    std::map<std::string, RoleTotals> RoleSummary() const;

    // The report of the whole list from the reports of its disjoint parts (ReportError when
    // their keys differ or their matches overlap).
    static SweepReport Merge(const std::vector<SweepReport>& parts, const std::vector<std::string>& names);

    nlohmann::json ToJson() const;
    static SweepReport FromJson(const nlohmann::json& json, const std::string& file);
    // The chart a designer reads: win rate and mean catch count per map and role.
    std::string Svg() const;

    // Writes FILE.json or FILE.svg by the file's extension; false (and a logged error) on failure.
    bool Write(const std::filesystem::path& file) const;
    static SweepReport Read(const std::filesystem::path& file);

private:
    SweepKey _key;
    std::vector<MatchRange> _played;
    std::map<int, MapTotals> _maps;
};

}  // namespace App
