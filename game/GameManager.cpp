/*
 * Drives one match from the choice of a role to its result. PlayAsSeeker or PlayAsHider sets up
 * the actors and ends in MatchStart; Frame then tests for a catch, a full count or the end of time
 * and calls EndMatch, which stores the result and stops the input, the seeker and the timer. Once
 * _alreadyGameOver is set, Frame does nothing more, and this object has no way back: the next
 * match needs ReloadScene. The role and the start event live in the context instead of in the
 * component, so static callers reach them without an instance.
 */
#include "game/GameManager.h"

#include <fmt/format.h>
#include <limits>

#include "engine/core/Context.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Prefs.h"
#include "game/Hider.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

namespace {
// The level counter as stored; a negative or wrong-typed one is refused by the store, which
// keeps the file aside, and reads as the first level.
int StoredLevel(const std::string& key) {
    // With nothing stored the level is 1; the accepted range starts at 0.
    return Engine::Prefs::GetInt(key, 1, 0, std::numeric_limits<int>::max());
}

// Kept outside the scene, per context: the role of the match being played.
struct MatchRole {
    bool seeking = false;
    Engine::Event<> started;
};
// Returns a reference into the context's MatchRole, so the two Play methods write the role through
// it.
bool& PlayerIsSeekingFlag() {
    return Engine::Context::Current().Get<MatchRole>().seeking;
}

void Write(Engine::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}
}  // namespace

Engine::Event<>& GameManager::MatchStartedEvent() {
    return Engine::Context::Current().Get<MatchRole>().started;
}

Engine::Sink<> GameManager::OnMatchStarted() {
    return MatchStartedEvent();
}

bool GameManager::PlayerIsSeeking() {
    return PlayerIsSeekingFlag();
}

void GameManager::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_hiders", _hiders);
    v.Field("_playerHider", _playerHider);
    v.Field("_playerReplacementHider", _playerReplacementHider);
    v.Field("_playerSeeker", _playerSeeker);
    v.Field("_playerRelacementSeeker", _playerRelacementSeeker);
    v.Field("_seekerInput", _seekerInput);
    v.Field("_hiderInput", _hiderInput);
    v.Field("_input", _input);
    v.Field("_camera", _camera);
    v.Field("_timer", _timer);
    v.Field("_gameWonWindow", _gameWonWindow);
    v.Field("_gameLostWindow", _gameLostWindow);
    v.Field("_seekerWindow", _seekerWindow);
    v.Field("_hiderWindow", _hiderWindow);
    v.Field("_victoryMessage", _victoryMessage);
    v.Field("_defeatMessage", _defeatMessage);
    v.Field("_currentLevel", _currentLevel);
    v.Field("_hidersLeft", _hidersLeft);
    v.Field("_levelReached", _levelReached);
}

int GameManager::CaughtCount() const {
    int caught = 0;
    for (const auto& hider : _hiders)
        if (hider && hider->Caught()) ++caught;
    return caught;
}

// Switches the component's whole scene object, while SetEnabled below switches the component
// alone. Both ignore null, so an unassigned reference needs no test at the call.
void GameManager::SetActive(Engine::Component* component, bool active) {
    if (component) component->Object().SetActive(active);
}

void GameManager::SetEnabled(Engine::Component* component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

// Swaps the actors: the player's seeker and the replacement hider are switched on, the player's
// hider and the replacement seeker off. PlayAsHider does the reverse.
void GameManager::PlayAsSeeker() {
    _playingAsSeeker = true;
    // Set before MatchStart raises its event, so that listeners asking PlayerIsSeeking get the new
    // role.
    PlayerIsSeekingFlag() = true;
    for (auto& hider : _hiders)
        if (hider) hider->InitAppearance(true);
    SetActive(_playerHider.Get(), false);
    SetActive(_playerReplacementHider.Get(), true);
    SetActive(_playerSeeker.Get(), true);
    SetActive(_playerRelacementSeeker.Get(), false);
    if (Seeker* seeker = _playerSeeker.Get()) seeker->StartCountdown();
    if (auto* window = _hiderWindow.Get()) window->Close();
    if (auto* window = _seekerWindow.Get()) window->Open();
    MatchStart();
}

void GameManager::PlayAsHider() {
    _playingAsSeeker = false;
    PlayerIsSeekingFlag() = false;
    for (auto& hider : _hiders)
        if (hider) hider->InitAppearance(false);
    SetEnabled(_hiderInput.Get(), true);
    // The camera follows the player's own hider in this role; without a camera or a hider the
    // target stays as it is.
    if (auto* camera = _camera.Get(); camera && _playerHider)
        camera->SetTarget(&_playerHider->GetTransform());
    SetActive(_playerHider.Get(), true);
    SetActive(_playerReplacementHider.Get(), false);
    SetActive(_playerSeeker.Get(), false);
    SetActive(_playerRelacementSeeker.Get(), true);
    if (Seeker* seeker = _playerRelacementSeeker.Get()) seeker->StartCountdown();
    if (auto* window = _seekerWindow.Get()) window->Close();
    if (auto* window = _hiderWindow.Get()) window->Open();
    MatchStart();
}

void GameManager::MatchStart() {
    // The role is set as context before GameStarted, so that it is in place when the start is
    // reported.
    Engine::Analytics::SetContext("role", _playingAsSeeker ? "seeker" : "hider");
    Engine::Analytics::GameStarted(std::to_string(StoredLevel(_levelKey)));
    MatchStartedEvent().Invoke();
}

void GameManager::ReloadScene() {
    // Loads the scene this object is in once more, by its own build index.
    Engine::Runtime::Current().LoadScene(GetScene().BuildIndex());
}

void GameManager::FirstFrame() {
    Write(_currentLevel.Get(), fmt::format("Level {0}", StoredLevel(_levelKey)));
}

// The won window names the level reached; the level label keeps what FirstFrame wrote until
// the reload.
void GameManager::ShowLevelReached() {
    Write(_levelReached.Get(), fmt::format(kLevelReachedFormat, StoredLevel(_levelKey)));
}

void GameManager::Frame() {
    if (_alreadyGameOver) return;
    // Tested before the timer, so being caught in the frame in which time runs out is a loss.
    // EndMatch sets _alreadyGameOver, which keeps the later tests in this same call from ending
    // the match twice.
    if (!_playingAsSeeker && _playerHider && _playerHider->Caught()) EndMatch(false, "You have been caught");
    const int caught = CaughtCount();
    const int total = static_cast<int>(_hiders.size());
    if (!_alreadyGameOver && _playingAsSeeker && caught == total) EndMatch(true, "All hiders found!");
    // _previousCaught starts at -1, which no count equals, so the first frame always writes the
    // label. After that it is written only on a change: with 8 hiders and 3 caught it reads x5. A
    // final catch still gets here and writes x0.
    if (caught != _previousCaught) {
        Write(_hidersLeft.Get(), fmt::format("x{0}", total - caught));
        _previousCaught = caught;
    }
    // As seeker, time running out with hiders still free is a loss that names how many; as hider
    // it is a win.
    if (!_alreadyGameOver && _timer && _timer->TimeIsUp()) {
        if (_playingAsSeeker)
            EndMatch(false, fmt::format("{0} players escaped you", total - caught));
        else
            EndMatch(true, "You survived!");
    }
}

void GameManager::EndMatch(bool win, const std::string& message) {
    if (win) {
        // The counter stops at its largest value rather than wrapping round to negative.
        const int level = StoredLevel(_levelKey);
        // Stored before ShowLevelReached, which reads the counter back: a win at level 4 stores 5
        // and the window says level 5.
        Engine::Prefs::SetInt(_levelKey, level == std::numeric_limits<int>::max() ? level : level + 1);
        Write(_victoryMessage.Get(), message);
        ShowLevelReached();
        if (auto* window = _gameWonWindow.Get()) window->Open();
    } else {
        Write(_defeatMessage.Get(), message);
        if (auto* window = _gameLostWindow.Get()) window->Open();
    }
    _alreadyGameOver = true;
    _won = win;
    _message = message;
    SetEnabled(_input.Get(), false);
    SetEnabled(_seekerInput.Get(), false);
    // Only the replacement seeker is stopped here; the player's own seeker loses its input above.
    if (Seeker* ai = _playerRelacementSeeker.Get()) ai->Stop();
    SetEnabled(_hiderInput.Get(), false);
    if (MatchTimer* timer = _timer.Get()) timer->Stop(true);
    Engine::Analytics::GameFinished(win, _playingAsSeeker ? 1.0f : 0.0f,
                                    std::to_string(StoredLevel(_levelKey)));
}
