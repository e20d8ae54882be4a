/*
 * Each frame the input follows the hider's caught state, and a trigger contact can free another
 * hider.
 */
#include "game/HiderPlayer.h"

#include "engine/physics/Collider.h"
#include "game/Hider.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"

void HiderPlayer::Created() {
    _hider.Reset(GetComponent<Hider>());
    _input.Reset(GetComponent<Orlemby::Controls::SimpleCharacterControllerInput>());
}

void HiderPlayer::Frame() {
    if (auto* input = _input.Get(); input && _hider) input->SetEnabled(!_hider->Caught());
}

void HiderPlayer::TriggerEnter(Engine::Collider& other) {
    // Objects without a Hider, and hiders that are free, are ignored.
    if (Hider* hider = other.Object().GetComponent<Hider>(); hider && hider->Caught())
        hider->SetCaught(false);
}
