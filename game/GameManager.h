#pragma once
// Runs a match in the game's one scene: shows the stored level, switches the actors for the
// role the player picks, starts that role's seeker, reports the start and the end to the
// analytics service, tests every frame whether the match is over and ends it with a win or a
// loss. A win raises the level counter; a new match is a reload of the scene.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/Hider.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

class GameManager : public Engine::Component {
public:
    // The won window's line under the message: the level the win leads to.
    static constexpr const char* kLevelReachedFormat = "Level {0} reached";

    // Raised at every match start, after the analytics report. Class-wide.
    static Engine::Sink<> OnMatchStarted();
    // Role of the current (or last) match: true when the player seeks. Class-wide.
    static bool PlayerIsSeeking();

    // Bound to the role buttons and the reload button.
    void PlayAsSeeker();
    void PlayAsHider();
    void ReloadScene();

    // Read by the headless match loop and the autoplay.
    bool IsGameOver() const { return _alreadyGameOver; }
    bool PlayingAsSeeker() const { return _playingAsSeeker; }
    bool LastMatchWon() const { return _won; }
    const std::string& LastMessage() const { return _message; }
    int CaughtCount() const;
    const std::vector<Engine::Ref<Hider>>& Hiders() const { return _hiders; }
    Hider* PlayerHider() const { return _playerHider.Get(); }
    Seeker* PlayerSeeker() const { return _playerSeeker.Get(); }
    Seeker* ReplacementSeeker() const { return _playerRelacementSeeker.Get(); }
    MatchTimer* Timer() const { return _timer.Get(); }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void FirstFrame() override;
    void Frame() override;

private:
    static Engine::Event<>& MatchStartedEvent();
    void MatchStart();
    void EndMatch(bool win, const std::string& message);
    void ShowLevelReached();
    static void SetActive(Engine::Component* component, bool active);
    static void SetEnabled(Engine::Component* component, bool enabled);

    std::vector<Engine::Ref<Hider>> _hiders;
    Engine::Ref<Hider> _playerHider;
    Engine::Ref<Hider> _playerReplacementHider;
    Engine::Ref<Seeker> _playerSeeker;
    Engine::Ref<Seeker> _playerRelacementSeeker;  // the authored name is spelled this way
    Engine::Ref<Orlemby::Controls::SimpleCharacterControllerInput> _seekerInput;
    Engine::Ref<Orlemby::Controls::SimpleCharacterControllerInput> _hiderInput;
    Engine::Ref<Orlemby::Controls::TouchManager> _input;
    Engine::Ref<Orlemby::Miscellaneous::Follow> _camera;
    Engine::Ref<MatchTimer> _timer;
    Engine::Ref<Orlemby::UI::WindowUI> _gameWonWindow;
    Engine::Ref<Orlemby::UI::WindowUI> _gameLostWindow;
    Engine::Ref<Orlemby::UI::WindowUI> _seekerWindow;
    Engine::Ref<Orlemby::UI::WindowUI> _hiderWindow;
    Engine::Ref<Engine::Text> _victoryMessage;
    Engine::Ref<Engine::Text> _defeatMessage;
    Engine::Ref<Engine::Text> _currentLevel;
    Engine::Ref<Engine::Text> _hidersLeft;
    Engine::Ref<Engine::Text> _levelReached;  // in the won window: the level the win leads to
    bool _playingAsSeeker = false;
    bool _alreadyGameOver = false;
    std::string _levelKey = "Level";
    int _previousCaught = -1;
    bool _won = false;
    std::string _message;
};
