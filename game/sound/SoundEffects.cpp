/*
 * Compares the countdown, the hiders and the end of the match with what was seen a frame earlier,
 * and plays a sound where they differ. Button clicks and the seeker's change of state come in as
 * events instead. FirstFrame sets up both the subscriptions and the remembered values, so it has
 * to run before Frame; Destroyed takes the static subscription back.
 */
#include "game/sound/SoundEffects.h"

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"

void SoundEffects::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_gameManager", _gameManager);
    v.Field("_rustleGap", _rustleGap);
    v.Field("_botRustleGain", _botRustleGain);
}

void SoundEffects::Play(GameSound sound, float gain) {
    Engine::Audio::Play(GameSounds::Clip(sound), gain);
}

void SoundEffects::FirstFrame() {
    ListenToButtons();
    WatchHiders();
    Seeker::OnStaticStateChanged().Add(this, &SoundEffects::SeekerStateChanged);
    _listening = true;
    // Start from the present state, so a game that is already over doesn't sound its result again.
    if (const GameManager* manager = _gameManager.Get()) _wasOver = manager->IsGameOver();
}

void SoundEffects::Destroyed() {
    // The event is static and holds this pointer, so it must not keep it after destruction. The
    // flag skips the removal when FirstFrame never ran.
    if (_listening) Seeker::OnStaticStateChanged().Remove(this, &SoundEffects::SeekerStateChanged);
    _listening = false;
}

// The handlers hold a Ref, so a button that outlives this component calls nothing.
void SoundEffects::ListenToButtons() {
    for (Engine::Button* button : GetScene().FindComponents<Engine::Button>(true)) {
        button->OnClick().Add([self = Engine::Ref<SoundEffects>(this)] {
            if (self.Get()) Play(GameSound::Button);
        });
    }
}

void SoundEffects::WatchHiders() {
    // Gathered once. inGrass starts false, so a hider already standing in grass counts as entering
    // at the first check.
    for (Hider* hider : GetScene().FindComponents<Hider>(true))
        _hiders.push_back({hider, hider->Caught(), false});
}

void SoundEffects::SeekerStateChanged(SeekerState state) {
    if (state == SeekerState::Seeking) Play(GameSound::SeekingStarts);
}

bool SoundEffects::MatchRunning() const {
    const GameManager* manager = _gameManager.Get();
    return manager && !manager->IsGameOver() && Seeker::Active();
}

void SoundEffects::HiderEnteredGrass(const Hider& hider) {
    if (!MatchRunning() || hider.Caught()) return;
    const float now = Engine::Time::UnscaledTime();
    // MatchRunning has already ruled out a null manager.
    const bool own = !GameManager::PlayerIsSeeking() && _gameManager->PlayerHider() == &hider;
    // The gap keeps a crowd of bots soft; the player's own step into grass is always heard.
    if (!own && now - _lastRustle < _rustleGap) return;
    // The player's rustle restarts the gap too: one at 10.00 s mutes bots until 10.15 s by
    // default.
    _lastRustle = now;
    Play(GameSound::Rustle, own ? 1.0f : _botRustleGain);
}

void SoundEffects::Frame() {
    CheckCountdown();
    CheckHiders();
    CheckMatchEnd();
}

void SoundEffects::CheckCountdown() {
    const Seeker* seeker = Seeker::Active();
    const int second = seeker ? seeker->SecondsLeft() : 0;
    if (second > 0 && second != _lastSecond) Play(GameSound::CountdownSecond);
    // Zero is stored as well, so a later countdown starting at the same number ticks again.
    _lastSecond = second;
}

// Hiders are watched rather than subscribed to: the player's hider, say, gets its detector
// only once its object first comes to life, after this component's first frame.
void SoundEffects::CheckHiders() {
    for (Watched& w : _hiders) {
        const Hider* hider = w.hider.Get();
        if (!hider) continue;
        if (hider->Caught() != w.caught) {
            w.caught = hider->Caught();
            Play(w.caught ? GameSound::Catch : GameSound::Free);
        }
        const GrassDetector* detector = hider->GrassDetector();
        const bool inGrass = detector && detector->InGrass();
        if (inGrass && !w.inGrass) HiderEnteredGrass(*hider);
        // Updated even when the rustle was held back, so a muted entry isn't played late.
        w.inGrass = inGrass;
    }
}

void SoundEffects::CheckMatchEnd() {
    const GameManager* manager = _gameManager.Get();
    if (!manager) return;
    if (manager->IsGameOver() && !_wasOver) Play(manager->LastMatchWon() ? GameSound::Win : GameSound::Lose);
    _wasOver = manager->IsGameOver();
}
