#pragma once
// Fades the hider's body out while it stands in grass and back in when it leaves, through the
// renderer's property block so the colour others set there stays.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/Renderer.h"
#include "game/grass/GrassDetector.h"

class HiderTransparency : public Engine::Component {
public:
    HiderTransparency();

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
    float _alphaTransitionSpeed = 10;  // alpha per second
    int _alphaID;
    float _currentAlpha = 1;
    float _targetAlpha = 1;
    Engine::Ref<GrassDetector> _grassDetector;
};
