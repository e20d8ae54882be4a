#pragma once
// On the player's hider: its drag input is off while it is caught, and it frees every caught
// hider it touches.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include "game/Hider.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"

class HiderPlayer : public Engine::Component {
protected:
    void Created() override;
    void Frame() override;
    void TriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Hider> _hider;
    Engine::Ref<Orlemby::Controls::SimpleCharacterControllerInput> _input;
};
