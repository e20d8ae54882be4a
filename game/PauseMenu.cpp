/*
 * Freezes the game by setting the class-wide time scale to 0 and remembers the scale it replaced,
 * so that resuming, restarting, quitting or destroying the menu can put it back. The _paused flag
 * guards that pair: Pause and Resume do nothing when the menu is already in the wanted state, so
 * key presses, buttons and the focus-loss call may come in any order.
 */
#include "game/PauseMenu.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/GameManager.h"
#include "game/MapManager.h"
#include "game/Settings.h"

void PauseMenu::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_window", _window);
    v.Field("_manager", _manager);
    v.Field("_soundLabel", _soundLabel);
}

void PauseMenu::PauseActiveScene() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime || !runtime->HasScene()) return;
    if (PauseMenu* menu = runtime->ActiveScene().FindComponent<PauseMenu>()) menu->Pause();
}

void PauseMenu::Created() {
    ShowSound();
}

void PauseMenu::Frame() {
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape) &&
        !Engine::Input::GetKeyDown(Engine::KeyCode::Back))
        return;
    if (_paused)
        Resume();
    else
        Pause();
}

void PauseMenu::Pause() {
    // A second Pause would save the 0 set by the first as the scale to return to, and Resume would
    // then leave the game frozen.
    if (_paused) return;
    _paused = true;
    _timeScaleBefore = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0);
    if (auto* window = _window.Get()) window->Open(0);
}

void PauseMenu::Resume() {
    if (!_paused) return;
    _paused = false;
    Engine::Time::SetTimeScale(_timeScaleBefore);
    if (auto* window = _window.Get()) window->Close(0);
}

void PauseMenu::RestartMatch() {
    // Comes before the manager check, so the window closes and time runs again even when no
    // manager is set.
    Resume();
    GameManager* manager = _manager.Get();
    if (!manager) return;
    // The same match again: the reload must not move the rotation on to the next map.
    MapManager::SetReloadCount(MapManager::ReloadCount() - 1);
    manager->ReloadScene();
}

void PauseMenu::ToggleSound() {
    Settings::SetSoundOn(!Settings::SoundOn());
    ShowSound();
}

void PauseMenu::ToggleFullscreen() {
    Settings::SetFullscreen(!Settings::Fullscreen());
}

void PauseMenu::Quit() {
    Resume();
    Engine::Application::Quit();
}

void PauseMenu::Destroyed() {
    // The time scale is class-wide: a scene unloaded while paused must not leave the next one frozen.
    if (_paused) Engine::Time::SetTimeScale(_timeScaleBefore);
    _paused = false;
}

void PauseMenu::ShowSound() {
    if (auto* label = _soundLabel.Get()) label->SetText(Settings::SoundOn() ? kSoundOnLabel : kSoundOffLabel);
}
