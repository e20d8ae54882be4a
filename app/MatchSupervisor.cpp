/*
 * Runs matches one after another by watching the game manager frame by frame. Frame notices a
 * newly loaded scene, presses the role button after a short delay, waits for the end of the match,
 * records it in the tally and then presses reload or quits. OnMatchStarted, called by the game,
 * sets the start time that the duration and the stuck check rely on. Configure has to come before
 * the first Frame, which calls the press function it stores, and Quitting prints the summaries
 * from the tally.
 */
#include "app/MatchSupervisor.h"

#include <fmt/format.h>
#include <cstdio>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/MapManager.h"

namespace App {

namespace {
// Seconds after a load before the role is chosen: the grass mask and the detectors settle.
constexpr float kPressDelay = 0.5f;
// Seconds the end window stays up before the next match is loaded.
constexpr float kReloadDelay = 1.0f;
// A match that runs this long after the role choice is stuck: the run stops with a failure.
constexpr float kStuckSeconds = 120.0f;

void Print(const std::string& line) {
    // Flushed line by line, so that a reader at the other end of a pipe sees a match as soon as it
    // is over.
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}
}  // namespace

std::string MatchLine(const MatchRecord& r) {
    return fmt::format("match {} role={} map={} result={} caught={}/{} seconds={:.1f} message=\"{}\"",
                       r.index, r.role, r.map, r.win ? "win" : "loss", r.caught, r.hiders, r.seconds,
                       r.message);
}

std::string MatchTally::SummaryLine() const {
    int wins[2] = {0, 0}, losses[2] = {0, 0};
    for (const auto& r : _records) {
        // Index 0 is the seeker; any other role text counts as hider.
        const int role = r.role == "seeker" ? 0 : 1;
        (r.win ? wins : losses)[role]++;
    }
    return fmt::format("summary seeker: wins={} losses={} | hider: wins={} losses={}", wins[0], losses[0],
                       wins[1], losses[1]);
}

std::vector<std::string> MatchTally::MapLines() const {
    struct Stats {
        int wins = 0, losses = 0, caught = 0, hiders = 0;
        float seconds = 0;
        int Count() const { return wins + losses; }
    };
    // Keyed by map index, so the lines come out in map order whatever the order of play.
    std::map<int, std::pair<std::string, std::map<std::string, Stats>>> maps;
    for (const auto& r : _records) {
        auto& entry = maps[r.map];
        entry.first = r.mapName;
        Stats& s = entry.second[r.role];
        (r.win ? s.wins : s.losses)++;
        s.caught += r.caught;
        // Overwritten rather than summed, as it is the number of hiders in one match. Two matches
        // with 3 and 4 of 5 caught give caught_avg=3.5/5.
        s.hiders = r.hiders;
        s.seconds += r.seconds;
    }
    std::vector<std::string> lines;
    for (const auto& [map, entry] : maps) {
        std::string line = fmt::format("summary map={} ({})", map, entry.first);
        for (const char* role : {"seeker", "hider"}) {
            auto it = entry.second.find(role);
            // A role not played on this map is left out, which also keeps the averages below from
            // dividing by zero.
            if (it == entry.second.end()) continue;
            const Stats& s = it->second;
            line +=
                fmt::format(" | {}: wins={} losses={} caught_avg={:.1f}/{} seconds_avg={:.1f}", role, s.wins,
                            s.losses, static_cast<float>(s.caught) / static_cast<float>(s.Count()), s.hiders,
                            s.seconds / static_cast<float>(s.Count()));
        }
        lines.push_back(line);
    }
    return lines;
}

void MatchSupervisor::Configure(const Options& options, Press press) {
    _matches = options.matches;
    _roleOption = options.role;
    _autoplay = options.autoplay;
    _press = std::move(press);
}

// The first match number sets the printed index and whose turn it is, so a slice starting at match
// 4 begins as hider, just as match 4 does in a full run.
void MatchSupervisor::PlayFrom(int firstMatch, bool quiet) {
    _firstMatch = firstMatch;
    _quiet = quiet;
}

// The role is read back from the game, since a person may have pressed the other button.
void MatchSupervisor::OnMatchStarted() {
    _startedAt = Engine::Time::TimeSinceStart();
    if (GameManager* manager = _manager.Get()) _role = manager->PlayingAsSeeker() ? "seeker" : "hider";
}

void MatchSupervisor::Frame() {
    if (!Engine::Runtime::Current().HasScene()) return;
    // The reference is empty at the start and after a reload has removed the old manager, so
    // finding a new one marks a new match and resets what was kept for the last.
    if (!_manager) {
        GameManager* found = Engine::Runtime::Current().ActiveScene().FindComponent<GameManager>();
        if (!found) return;
        _manager.Reset(found);
        _sceneSeconds = 0;
        _pressed = false;
        _reported = false;
        _startedAt = -1;
        _overSeconds = 0;
        // The event is static and outlives the scene. Removing before adding keeps a single
        // subscription across reloads.
        GameManager::OnMatchStarted().Remove(this, &MatchSupervisor::OnMatchStarted);
        GameManager::OnMatchStarted().Add(this, &MatchSupervisor::OnMatchStarted);
        // Without a role flag the autoplay takes turns, seeker first.
        _role = !_roleOption.empty() ? _roleOption : ((_firstMatch + _played) % 2 == 1 ? "seeker" : "hider");
    }
    GameManager& manager = *_manager;
    _sceneSeconds += Engine::Time::DeltaTime();

    if (!_pressed && (!_roleOption.empty() || _autoplay) && _sceneSeconds >= kPressDelay) {
        _pressed = true;
        _press(manager, _role == "seeker" ? "seeker" : "hider");
    }
    // The start time is -1 until the role is chosen, so waiting at the role buttons does not count
    // as being stuck.
    if (_startedAt >= 0 && !manager.IsGameOver() &&
        Engine::Time::TimeSinceStart() - _startedAt > kStuckSeconds) {
        Engine::Log::Error(
            fmt::format("Match {} did not end within {} s", _firstMatch + _played, kStuckSeconds));
        _failed = true;
        Engine::Application::Quit();
        return;
    }
    if (!manager.IsGameOver()) return;
    if (!_reported) {
        _reported = true;
        MatchRecord r;
        // The index uses the count before this match and the increment includes it: starting from
        // 1, the first record is 1 and _played becomes 1.
        r.index = _firstMatch + _played++;
        r.role = manager.PlayingAsSeeker() ? "seeker" : "hider";
        if (const MapManager* maps = manager.GetScene().FindComponent<MapManager>()) {
            r.map = maps->ActiveMapIndex();
            if (const Engine::SceneObject* map = maps->ActiveMap()) r.mapName = map->Name();
        }
        r.win = manager.LastMatchWon();
        r.caught = manager.CaughtCount();
        r.hiders = static_cast<int>(manager.Hiders().size());
        r.seconds = _startedAt >= 0 ? Engine::Time::TimeSinceStart() - _startedAt : 0;
        r.message = manager.LastMessage();
        _tally.Add(r);
        if (!_quiet && (_matches > 0 || _autoplay || !_roleOption.empty())) Print(MatchLine(r));
        // Quits before the reload below, so that no extra match is started after the last one.
        if (_matches > 0 && _played >= _matches) {
            Engine::Application::Quit();
            return;
        }
    }
    _overSeconds += Engine::Time::DeltaTime();
    if ((_matches > 0 || _autoplay) && _overSeconds >= kReloadDelay) {
        // Far enough below zero that frame times do not bring it back to the delay. The next
        // scene's manager resets it to 0.
        _overSeconds = -1e9f;  // once per match
        _press(manager, "reload");
    }
}

void MatchSupervisor::Quitting() {
    // Done before the early return, because the static event would otherwise keep a pointer to
    // this object even after a quiet run.
    GameManager::OnMatchStarted().Remove(this, &MatchSupervisor::OnMatchStarted);
    if (_quiet || _summaryPrinted || _tally.Records().empty()) return;
    _summaryPrinted = true;
    Print(_tally.SummaryLine());
    for (const auto& line : _tally.MapLines()) Print(line);
}

}  // namespace App
