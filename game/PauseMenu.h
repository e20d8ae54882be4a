#pragma once
// The pause window: Esc, the back key and the window losing focus open it; while it is open the
// game's time stands still (time scale 0), so Resume goes on from exactly where the match was.
// Its buttons resume, restart the match (on the same map), switch the sound on or off, switch
// fullscreen on or off (a phone's browser has no F11), and quit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "toolkit/ui/WindowUI.h"

class GameManager;

class PauseMenu : public Engine::Component {
public:
    // "Sound: on" / "Sound: off", the sound button's label.
    static constexpr const char* kSoundOnLabel = "Sound: on";
    static constexpr const char* kSoundOffLabel = "Sound: off";

    // Pauses the active scene's game, if it has a pause menu (the window's focus loss).
    static void PauseActiveScene();

    bool IsPaused() const { return _paused; }
    void Pause();
    // Bound to the window's buttons.
    void Resume();
    void RestartMatch();
    void ToggleSound();
    // Asks for the other fullscreen setting; the window follows it.
    void ToggleFullscreen();
    void Quit();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

private:
    void ShowSound();

    Engine::Ref<Orlemby::UI::WindowUI> _window;
    Engine::Ref<GameManager> _manager;
    Engine::Ref<Engine::Text> _soundLabel;
    bool _paused = false;
    float _timeScaleBefore = 1;
};
