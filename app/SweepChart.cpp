// The report as a chart: per map, one row per role with its win rate and mean catch count as
// bars on fixed scales (0-100 %, 0-all hiders), and the number of matches behind them.

#include <fmt/format.h>
#include <algorithm>
#include <string>

#include "app/SweepReport.h"

namespace App {

namespace {
// Widths and gaps in SVG units. Across a row they add up to 24 + 90 + 250 + 40 + 250 = 654, which
// leaves 82 before the right margin at 736 for the match count; widening a bar eats into that.
constexpr int kWidth = 760;
constexpr int kMargin = 24;
constexpr int kLabelWidth = 90;
constexpr int kBarWidth = 250;
constexpr int kBarGap = 40;
constexpr int kRowHeight = 34;
constexpr int kMapGap = 12;
constexpr const char* kWinColour = "#3f8f4f";
constexpr const char* kCatchColour = "#d08a2c";
constexpr const char* kTrackColour = "#e6e9e2";

// Goes through the text once, character by character, so the & of an entity it has just written is
// not escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// With no matches the share is 0, not a division by zero whose NaN would end up in the
// coordinates.
double Share(int64_t part, int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// A labelled bar on a track: filled to `fraction`, the value written inside the fill when it
// fits, else just after it; `mark` (a fraction, or below 0 for none) draws a guide across the track.
std::string Bar(int x, int y, double fraction, const char* colour, const std::string& value, double mark) {
    // The narrowest fill that takes the text: a fraction of 0.4 fills 100 and puts the value
    // beside the bar, 0.5 fills 125 and puts it inside.
    constexpr int kTextInside = 110;
    // Clamped so the fill stays on its track, then rounded to the nearest whole unit by adding 0.5
    // before the cast cuts off the rest.
    const int filled = static_cast<int>(kBarWidth * std::clamp(fraction, 0.0, 1.0) + 0.5);
    const bool inside = filled >= kTextInside;
    std::string bar = fmt::format(
        "  <rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"16\" rx=\"3\" fill=\"{3}\"/>\n"
        "  <rect x=\"{0}\" y=\"{1}\" width=\"{4}\" height=\"16\" rx=\"3\" fill=\"{5}\"/>\n",
        x, y, kBarWidth, kTrackColour, filled, colour);
    if (mark >= 0) {
        const int markX = x + static_cast<int>(kBarWidth * mark + 0.5);
        bar += fmt::format(
            "  <line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"#1f2a1c\" stroke-opacity=\"0.35\" "
            "stroke-dasharray=\"2,2\"/>\n",
            markX, y - 2, y + 18);
    }
    // Comes last because SVG paints in document order: the value has to lie over the fill and the
    // guide.
    bar +=
        fmt::format("  <text x=\"{}\" y=\"{}\" class=\"value\" fill=\"{}\">{}</text>\n",
                    inside ? x + 6 : x + filled + 6, y + 12, inside ? "#ffffff" : "#10160e", Escaped(value));
    return bar;
}

// With 10 matches, 6 wins, 35 caught and 7 hiders, the win bar fills 150 of 250 ("60 % won") and
// the catch bar 125 ("3.5 of 7 caught").
std::string RoleRow(int y, const std::string& role, const RoleTotals& t) {
    const int64_t n = t.Matches();
    const double winRate = Share(t.wins, n);
    const double caughtMean = Share(t.caught, n);
    const int winX = kMargin + kLabelWidth;
    const int catchX = winX + kBarWidth + kBarGap;
    std::string row = fmt::format("  <text x=\"{}\" y=\"{}\" class=\"role\">{}</text>\n", kMargin + 12,
                                  y + 12, role == "seeker" ? "Seeker" : "Hider");
    row += Bar(winX, y, winRate, kWinColour, fmt::format("{:.0f} % won", winRate * 100), 0.5);
    // The mean is divided by the hiders of one match to fit the 0 to 1 scale; totals without
    // hiders get an empty bar.
    row += Bar(catchX, y, t.hiders > 0 ? caughtMean / t.hiders : 0.0, kCatchColour,
               fmt::format("{:.1f} of {} caught", caughtMean, t.hiders), -1);
    row += fmt::format("  <text x=\"{}\" y=\"{}\" class=\"count\">{} {}</text>\n", kWidth - kMargin, y + 12,
                       n, n == 1 ? "match" : "matches");
    return row;
}
}  // namespace

std::string SweepReport::Svg() const {
    // The ranges are disjoint after Coalesce, so adding their counts counts no match twice.
    int played = 0;
    for (const MatchRange& r : _played) played += r.Count();
    const int top = 92;
    int height = top;
    // The header needs the height before a row is drawn, so this adds up the same steps as the
    // drawing loop below; change both together. One map with both roles takes 24 + 2 * 34 + 12 =
    // 104, for a height of 92 + 104 + 24 = 220.
    for (const auto& [index, map] : _maps)
        height += 24 + kRowHeight * static_cast<int>(map.roles.size()) + kMapGap;
    height += kMargin;

    // The doubled braces in the style rules are fmt's escape for single ones.
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"DejaVu Sans, sans-serif\">\n"
        "  <style>.title{{font-size:20px;font-weight:bold;fill:#1f2a1c}} .sub{{font-size:12px;fill:#5b6657}} "
        ".map{{font-size:15px;font-weight:bold;fill:#1f2a1c}} .role{{font-size:13px;fill:#1f2a1c}} "
        ".value{{font-size:11px}} .count{{font-size:12px;fill:#5b6657;text-anchor:end}} "
        ".head{{font-size:12px;fill:#5b6657}}</style>\n"
        "  <rect width=\"100%\" height=\"100%\" fill=\"#fbfcf8\"/>\n"
        "  <text x=\"{2}\" y=\"34\" class=\"title\">Balance: win rate and catches per map</text>\n"
        "  <text x=\"{2}\" y=\"54\" class=\"sub\">{3} of {4} matches, seed {5}, {6}</text>\n"
        "  <text x=\"{7}\" y=\"80\" class=\"head\">Player's win rate (dashed: even)</text>\n"
        "  <text x=\"{8}\" y=\"80\" class=\"head\">Hiders caught per match (mean)</text>\n",
        kWidth, height, kMargin, played, _key.matches, _key.seed,
        _key.autoplay ? "built-in player" : "no player input", kMargin + kLabelWidth,
        kMargin + kLabelWidth + kBarWidth + kBarGap);
    int y = top;
    for (const auto& [index, map] : _maps) {
        svg += fmt::format("  <text x=\"{}\" y=\"{}\" class=\"map\">{} (map {})</text>\n", kMargin, y + 14,
                           Escaped(map.name), index);
        y += 24;
        // A fixed order puts the seeker row first; walking the map itself would sort "hider"
        // before it.
        for (const char* role : {"seeker", "hider"}) {
            auto it = map.roles.find(role);
            if (it == map.roles.end()) continue;
            svg += RoleRow(y, role, it->second);
            y += kRowHeight;
        }
        y += kMapGap;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace App
