#pragma once
// Runs matches unattended for the command line: presses the role button given by --role, prints
// one line per finished match, reloads for the next match until --matches are played, then quits
// and prints the summary. It lives in the persistent scene, so it sees every reload.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/GameManager.h"

namespace App {

struct Options;

struct MatchRecord {
    int index = 0;
    std::string role;  // "seeker" or "hider"
    int map = 0;
    std::string mapName;
    bool win = false;
    int caught = 0;
    int hiders = 0;
    float seconds = 0;
    std::string message;
};

// Tallies of finished matches, per role and per map.
class MatchTally {
public:
    void Add(const MatchRecord& record) { _records.push_back(record); }
    const std::vector<MatchRecord>& Records() const { return _records; }
    // "summary seeker: wins=W losses=L | hider: wins=W losses=L"
    std::string SummaryLine() const;
    // One line per map that was played: wins, losses, hiders caught on average, seconds to the end.
    std::vector<std::string> MapLines() const;

private:
    std::vector<MatchRecord> _records;
};

std::string MatchLine(const MatchRecord& record);

class MatchSupervisor : public Engine::Component {
public:
    // What pressing a button means: the autoplay clicks the real button, a bare run calls the
    // bound operation.
    using Press = std::function<void(GameManager&, const std::string& button)>;

    void Configure(const Options& options, Press press);
    // For a sweep, which plays each match in a runtime of its own: the number of the first match
    // this supervisor plays (it picks that match's role), and no lines or summary printed, since
    // the sweep prints them in match order.
    void PlayFrom(int firstMatch, bool quiet);
    const MatchTally& Tally() const { return _tally; }
    // The role of the match being played or about to be chosen ("seeker" or "hider").
    const std::string& CurrentRole() const { return _role; }
    bool Failed() const { return _failed; }

protected:
    void Frame() override;
    void Quitting() override;

private:
    void OnMatchStarted();
    void Report(GameManager& manager);

    int _matches = 0;
    std::string _roleOption;
    bool _autoplay = false;
    Press _press;

    Engine::Ref<GameManager> _manager;
    float _sceneSeconds = 0;
    bool _pressed = false;
    bool _reported = false;
    float _startedAt = -1;
    float _overSeconds = 0;
    std::string _role;
    int _played = 0;
    int _firstMatch = 1;
    bool _quiet = false;
    bool _failed = false;
    bool _summaryPrinted = false;
    MatchTally _tally;
};

}  // namespace App
