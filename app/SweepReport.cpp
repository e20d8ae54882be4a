/*
 * Totals match records per map and role, and carries the totals through JSON files so that the
 * shards of one run can be added up. A report comes from records, from a file or from merging
 * other reports, and each way fills the same key, played ranges and per-map totals. Rates, means
 * and the summary are worked out anew at every write and ignored on reading. Reading and merging
 * share one check of the bounds and throw ReportError, while Write logs its failure and returns
 * false.
 */
#include "app/SweepReport.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "app/MatchSupervisor.h"
#include "engine/core/Log.h"
#include "engine/platform/RegularFile.h"

namespace App {

namespace {
using nlohmann::json;

constexpr const char* kFormat = "tallgrass-sweep-report";
// FromJson accepts exactly this number, so raising it makes every report written before
// unreadable.
constexpr int kVersion = 1;
// A report holds a few lines per map: anything much larger is not one.
constexpr std::uintmax_t kMaxReportBytes = 1u << 20;

// An empty whole gives 0 rather than NaN, which the JSON library would write as null.
double Ratio(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// ReadRole takes back only the raw totals, so the other figures are for people. With Matches() at
// 4, 3 wins and 200000 milliseconds give a win_rate of 0.75 and a seconds_mean of 50.
json RoleJson(const RoleTotals& t) {
    return {{"matches", t.Matches()},
            {"wins", t.wins},
            {"losses", t.losses},
            {"win_rate", Ratio(t.wins, t.Matches())},
            {"caught_total", t.caught},
            {"caught_mean", Ratio(t.caught, t.Matches())},
            {"hiders", t.hiders},
            {"milliseconds_total", t.milliseconds},
            {"seconds_mean", Ratio(t.milliseconds, t.Matches()) / 1000.0}};
}

// Reads a report's fields, naming the file and the field in every error.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    // Never returns, so code after a failed check can rely on what was checked.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw ReportError(fmt::format("{}: field '{}': {}", _file, field, what));
    }
    // Returns a reference into object, valid only while the parsed document lives. The type is
    // tested first, or a list or number found here would be reported as a missing key.
    const json& At(const json& object, const std::string& key, const std::string& path) const {
        if (!object.is_object()) Fail(path, "expected an object");
        auto it = object.find(key);
        if (it == object.end()) Fail(path + "." + key, "missing");
        return *it;
    }
    int64_t Integer(const json& value, const std::string& path, int64_t min, int64_t max) const {
        if (!value.is_number_integer()) Fail(path, "expected a whole number");
        // An unsigned value is compared before it is converted: 18446744073709551615 would
        // otherwise become -1 as int64_t. The cast of max needs max to be 0 or more.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max))
            Fail(path, fmt::format("expected {} to {}", min, max));
        const auto v = value.get<int64_t>();
        if (v < min || v > max) Fail(path, fmt::format("expected {} to {}", min, max));
        return v;
    }
    std::string String(const json& value, const std::string& path) const {
        if (!value.is_string()) Fail(path, "expected a string");
        return value.get<std::string>();
    }

private:
    std::string _file;
};

constexpr int64_t kIntMax = std::numeric_limits<int>::max();
// Two totals within this bound add up to at most half of what int64_t holds.
constexpr int64_t kTotalMax = std::numeric_limits<int64_t>::max() / 4;
constexpr double kMinFixedDt = 0.0001;
constexpr double kMaxFixedDt = 1.0;

RoleTotals ReadRole(const Reader& r, const json& j, const std::string& path) {
    RoleTotals t;
    t.wins = r.Integer(r.At(j, "wins", path), path + ".wins", 0, kIntMax);
    t.losses = r.Integer(r.At(j, "losses", path), path + ".losses", 0, kIntMax);
    t.caught = r.Integer(r.At(j, "caught_total", path), path + ".caught_total", 0, kTotalMax);
    t.milliseconds =
        r.Integer(r.At(j, "milliseconds_total", path), path + ".milliseconds_total", 0, kTotalMax);
    // The bound is what makes the cast to int lossless.
    t.hiders = static_cast<int>(r.Integer(r.At(j, "hiders", path), path + ".hiders", 0, kIntMax));
    return t;
}

SweepKey ReadKey(const Reader& r, const json& run) {
    SweepKey key;
    const json& seed = r.At(run, "seed", "run");
    // The seed may use all 64 unsigned bits, so it can't go through Integer, which returns
    // int64_t.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
        r.Fail("run.seed", "expected a whole number from 0 to 18446744073709551615");
    key.seed = seed.get<uint64_t>();
    key.matches = static_cast<int>(r.Integer(r.At(run, "matches", "run"), "run.matches", 1, kIntMax));
    key.role = r.String(r.At(run, "role", "run"), "run.role");
    if (key.role != "seeker" && key.role != "hider" && key.role != "alternate")
        r.Fail("run.role", "expected seeker, hider or alternate");
    const json& autoplay = r.At(run, "autoplay", "run");
    if (!autoplay.is_boolean()) r.Fail("run.autoplay", "expected true or false");
    key.autoplay = autoplay.get<bool>();
    // The range --fixed-dt takes: a value beyond float range would be written back as null.
    const json& dt = r.At(run, "fixed_dt", "run");
    if (!dt.is_number() || !std::isfinite(dt.get<double>()) || dt.get<double>() < kMinFixedDt ||
        dt.get<double>() > kMaxFixedDt)
        r.Fail("run.fixed_dt", fmt::format("expected seconds from {} to {}", kMinFixedDt, kMaxFixedDt));
    // A float written out as JSON narrows back to exactly the same float, which Merge needs when
    // it compares the keys of reports read from files.
    key.fixedDt = dt.get<float>();
    return key;
}

// A total and the most the reader accepts of it.
struct TotalField {
    int64_t RoleTotals::*member;
    int64_t max;
    const char* name;
};
// hiders has no entry because Add doesn't sum it. The bounds must stay equal to those in ReadRole,
// or a merge could write a total that can't be read again.
constexpr TotalField kTotalFields[] = {{&RoleTotals::wins, kIntMax, "wins"},
                                       {&RoleTotals::losses, kIntMax, "losses"},
                                       {&RoleTotals::caught, kTotalMax, "caught_total"},
                                       {&RoleTotals::milliseconds, kTotalMax, "milliseconds_total"}};

// Adds other into into unless a total would pass what the reader accepts, so that whatever a
// merge writes a merge reads again and no sum can overflow; the total that would pass, or null.
const TotalField* AddWithinBounds(RoleTotals& into, const RoleTotals& other) {
    // Both sides are 0..max, so max - into can't overflow.
    for (const TotalField& f : kTotalFields)
        if (other.*f.member > f.max - into.*f.member) return &f;
    // Reached only when every total fits, so a refusal leaves into unchanged. With 2147483000 wins
    // in into, 1000 more are refused, since only 647 are left below the bound.
    into.Add(other);
    return nullptr;
}

// Adds one map's totals of a role into the map's and into the role's totals over all maps.
void AddMapTotals(RoleTotals& map, RoleTotals& overall, const RoleTotals& add, const std::string& file,
                  const std::string& path) {
    const TotalField* field = AddWithinBounds(map, add);
    // Two maps with 1500000000 wins each fit on their own, but their sum passes the int bound and
    // fails here. map has been raised by then; both callers let the exception discard the whole
    // report.
    const TotalField* summed = field ? nullptr : AddWithinBounds(overall, add);
    if (field)
        throw ReportError(fmt::format("{}: field '{}.{}': the merged total would pass {}", file, path,
                                      field->name, field->max));
    if (summed)
        throw ReportError(fmt::format("{}: field '{}.{}': the total over all maps would pass {}", file, path,
                                      summed->name, summed->max));
}
}  // namespace

void RoleTotals::Add(const RoleTotals& other) {
    wins += other.wins;
    losses += other.losses;
    caught += other.caught;
    milliseconds += other.milliseconds;
    // Not a sum: the first non-zero count stays. Adding 8 to 0 gives 8, and adding 5 after that
    // still gives 8.
    if (hiders == 0) hiders = other.hiders;
}

// Coalesce drops an empty range, so a shard without matches has no played ranges and can't overlap
// another in a merge.
SweepReport::SweepReport(SweepKey key, MatchRange played, const std::vector<MatchRecord>& records)
    : _key(std::move(key)), _played(Coalesce({played})) {
    for (const MatchRecord& m : records) {
        MapTotals& map = _maps[m.map];
        map.name = m.mapName;
        // FromJson looks only for the roles "seeker" and "hider"; totals under another name would
        // be written but not read back.
        RoleTotals& t = map.roles[m.role];
        (m.win ? t.wins : t.losses)++;
        t.caught += m.caught;
        // Rounded per match to whole milliseconds, so totals are integers and come out the same
        // however the matches were split into shards. A match of 12.3456 seconds counts as 12346.
        t.milliseconds += std::llround(static_cast<double>(m.seconds) * 1000.0);
        t.hiders = m.hiders;
    }
}

// Tests no bounds itself: for reports that were read or merged, AddMapTotals has already held
// these same sums to them.
std::map<std::string, RoleTotals> SweepReport::RoleSummary() const {
    std::map<std::string, RoleTotals> roles;
    for (const auto& [index, map] : _maps)
        for (const auto& [role, totals] : map.roles) roles[role].Add(totals);
    return roles;
}

// Makes sure that the parts belong to one run and share no match before it adds anything, because
// a match counted twice can't be told apart in the totals. Gaps between the ranges are allowed, so
// some of the shards can be merged now and the result merged with the rest later. The names serve
// only the error messages.
SweepReport SweepReport::Merge(const std::vector<SweepReport>& parts, const std::vector<std::string>& names) {
    if (parts.empty()) throw ReportError("no reports to merge");
    const auto nameOf = [&names](size_t i) {
        return i < names.size() ? names[i] : fmt::format("report {}", i + 1);
    };
    SweepReport merged;
    merged._key = parts.front()._key;
    // Every part's ranges with the part's number, sorted once: a range overlaps an earlier one
    // exactly when it starts before the farthest end seen so far.
    std::vector<std::pair<MatchRange, size_t>> ranges;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!(parts[i]._key == merged._key))
            throw ReportError(
                fmt::format("{}: field 'run': another match list than {} (seed, matches, role, "
                            "autoplay and fixed_dt must agree)",
                            nameOf(i), names.empty() ? "the first report" : names.front()));
        // The ranges of one part are already coalesced and can't overlap each other, so an overlap
        // found below is between two parts.
        for (const MatchRange& r : parts[i]._played) ranges.emplace_back(r, i);
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const auto& a, const auto& b) { return a.first.First() < b.first.First(); });
    for (size_t i = 1, farthest = 0; i < ranges.size(); ++i) {
        const auto& [r, part] = ranges[i];
        const auto& [seen, seenPart] = ranges[farthest];
        // Both ends are inclusive: 1-50 and 51-100 pass, while 1-50 and 41-80 fail with matches
        // 41-50 named. The error blames whichever of the two reports comes later in the argument
        // order.
        if (r.First() <= seen.Last())
            throw ReportError(fmt::format("{}: field 'played': matches {}-{} are in another report too",
                                          nameOf(std::max(part, seenPart)), r.First(),
                                          std::min(r.Last(), seen.Last())));
        if (r.Last() > seen.Last()) farthest = i;
    }
    std::vector<MatchRange> played;
    played.reserve(ranges.size());
    for (const auto& entry : ranges) played.push_back(entry.first);
    // Kept only for the bounds check; the summary itself comes from RoleSummary.
    std::map<std::string, RoleTotals> overall;
    for (size_t i = 0; i < parts.size(); ++i) {
        for (const auto& [index, map] : parts[i]._maps) {
            MapTotals& into = merged._maps[index];
            // The first name that isn't empty stays, and a different name for the same index in a
            // later part is no error.
            if (into.name.empty()) into.name = map.name;
            for (const auto& [role, totals] : map.roles)
                AddMapTotals(into.roles[role], overall[role], totals, nameOf(i),
                             fmt::format("maps[{}].{}", index, role));
        }
    }
    // Joins neighbouring shards: 1-50 and 51-100 become the single range 1-100.
    merged._played = Coalesce(played);
    return merged;
}

json SweepReport::ToJson() const {
    // Has to start as an array: a default json is null, and with no ranges it would be written as
    // null, which FromJson refuses.
    json played = json::array();
    for (const MatchRange& r : _played) played.push_back({r.First(), r.Last()});
    json summary = json::object();
    for (const auto& [role, totals] : RoleSummary()) summary[role] = RoleJson(totals);
    json maps = json::array();
    for (const auto& [index, map] : _maps) {
        json entry = {{"index", index}, {"name", map.name}};
        for (const auto& [role, totals] : map.roles) entry[role] = RoleJson(totals);
        maps.push_back(entry);
    }
    return {{"format", kFormat},
            {"version", kVersion},
            {"run",
             {{"seed", _key.seed},
              {"matches", _key.matches},
              {"role", _key.role},
              {"autoplay", _key.autoplay},
              {"fixed_dt", _key.fixedDt}}},
            {"played", played},
            {"summary", summary},
            {"maps", maps}};
}

SweepReport SweepReport::FromJson(const json& j, const std::string& file) {
    const Reader r(file);
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat)
        r.Fail("format", "not a sweep report");
    // Tested before the fields below, so a report of another version is refused for its version
    // and not for some field it lacks.
    if (r.Integer(r.At(j, "version", ""), "version", 1, kIntMax) != kVersion)
        r.Fail("version", fmt::format("expected {}", kVersion));
    SweepReport report;
    // The key is read before the ranges because its match count is their upper limit.
    report._key = ReadKey(r, r.At(j, "run", ""));
    const json& played = r.At(j, "played", "");
    if (!played.is_array()) r.Fail("played", "expected a list of [first, last]");
    for (size_t i = 0; i < played.size(); ++i) {
        const std::string path = fmt::format("played[{}]", i);
        if (!played[i].is_array() || played[i].size() != 2) r.Fail(path, "expected [first, last]");
        const auto first = static_cast<int>(r.Integer(played[i][0], path, 1, report._key.matches));
        // Using first as the minimum rules out reversed ranges: [40, 30] is refused because 30 is
        // below 40.
        const auto last = static_cast<int>(r.Integer(played[i][1], path, first, report._key.matches));
        report._played.emplace_back(first, last);
    }
    // Ranges that overlap within one file are joined without an error, which gives Merge the
    // disjoint ranges it expects of each part.
    report._played = Coalesce(report._played);
    const json& maps = r.At(j, "maps", "");
    if (!maps.is_array()) r.Fail("maps", "expected a list");
    std::map<std::string, RoleTotals> overall;  // the summary, held to the same bounds
    for (size_t i = 0; i < maps.size(); ++i) {
        const std::string path = fmt::format("maps[{}]", i);
        const auto index =
            static_cast<int>(r.Integer(r.At(maps[i], "index", path), path + ".index", 0, kIntMax));
        // Has to come before the lookup below, which creates the entry. Without it a second
        // listing would add its totals to the first.
        if (report._maps.count(index) > 0)
            r.Fail(path + ".index", fmt::format("map {} is listed twice", index));
        MapTotals& map = report._maps[index];
        map.name = r.String(r.At(maps[i], "name", path), path + ".name");
        // A role that was not played on this map may be absent. At has already thrown if the entry
        // is not an object.
        for (const char* role : {"seeker", "hider"})
            if (maps[i].contains(role)) {
                AddMapTotals(map.roles[role], overall[role], ReadRole(r, maps[i][role], path + "." + role),
                             file, path + "." + role);
            }
    }
    return report;
}

bool SweepReport::Write(const std::filesystem::path& file) const {
    // Only the exact lowercase extension selects the drawing; any other name gets JSON, the one
    // form Read can take back.
    const bool svg = file.extension() == ".svg";
    const Engine::OpenedFile out = Engine::OpenRegularFile(file, O_WRONLY | O_CREAT | O_TRUNC);
    std::string reason = out.reason;
    if (out) {
        if (!Engine::WriteAll(out.fd, svg ? Svg() : ToJson().dump(2) + "\n")) reason = std::strerror(errno);
        // Runs after a failed write too, to free the descriptor, and then keeps the first reason.
        // close can be the first call to report that data was not stored.
        if (::close(out.fd) != 0 && reason.empty()) reason = std::strerror(errno);
    }
    if (!reason.empty()) {
        Engine::Log::Error(fmt::format("Can't write the report {}: {}", file.string(), reason));
        return false;
    }
    return true;
}

SweepReport SweepReport::Read(const std::filesystem::path& file) {
    const std::string name = file.string();
    if (const std::string kind = Engine::NotRegularFile(file); !kind.empty())
        throw ReportError(fmt::format("{}: can't read: {}", name, kind));
    std::error_code ec;
    // The error_code form doesn't throw, so the failure can leave as ReportError, the one
    // exception type MergeReports catches.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw ReportError(fmt::format("{}: can't read: {}", name, ec.message()));
    if (size > kMaxReportBytes) throw ReportError(fmt::format("{}: too large for a sweep report", name));
    // Passes the limit again because the file may have grown since its size was taken.
    const Engine::FileText read = Engine::ReadWholeFile(file, kMaxReportBytes);
    if (read.tooLarge) throw ReportError(fmt::format("{}: too large for a sweep report", name));
    if (!read) throw ReportError(fmt::format("{}: can't read", name));
    json j;
    try {
        j = json::parse(read.text);
    } catch (const json::exception& e) {
        throw ReportError(fmt::format("{}: not JSON: {}", name, e.what()));
    }
    // Needs no try of its own: FromJson tests the type of each value before taking it and reports
    // what is wrong as ReportError.
    return FromJson(j, name);
}

}  // namespace App
