#pragma once
// Plays the game's sound effects from what the match does, so the game logic knows nothing of
// sound: a tap for every button of the scene, a tick for each countdown second, a call when
// seeking starts, a catch, a freeing, the win or the loss, and a soft rustle when a hider
// steps into grass during a match.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/SeekerState.h"
#include "game/sound/GameSounds.h"

class SoundEffects : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

private:
    struct Watched {
        Engine::Ref<Hider> hider;
        bool caught;
        bool inGrass;
    };
    void ListenToButtons();
    void WatchHiders();
    void SeekerStateChanged(SeekerState state);
    void HiderEnteredGrass(const Hider& hider);
    void CheckCountdown();
    void CheckHiders();
    void CheckMatchEnd();
    bool MatchRunning() const;
    static void Play(GameSound sound, float gain = 1.0f);

    Engine::Ref<GameManager> _gameManager;
    float _rustleGap = 0.15f;     // seconds between two rustles at least, so a crowd stays soft
    float _botRustleGain = 0.5f;  // bots' rustles beside the player's own hider's
    std::vector<Watched> _hiders;
    int _lastSecond = 0;
    bool _wasOver = false;
    float _lastRustle = -1000.0f;
    bool _listening = false;
};
