#pragma once
// Asks the grass field every period whether its object stands in grass, and announces changes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/grass/GrassManager.h"

class GrassDetector : public Engine::Component {
public:
    // False until the first check finds grass; kept while the component is switched off.
    bool InGrass() const { return _inGrass; }
    // Raised after InGrass changed, so a handler reads the new value.
    Engine::Sink<> OnStateChanged() { return _onStateChanged; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;

private:
    void Check();

    Engine::Ref<GrassManager> _grassManager;
    float _holeCheckMaxWait = 0.2f;  // seconds between checks
    Engine::Event<> _onStateChanged;
    bool _inGrass = false;
    float _holeCheckSecondsPassed = 0;
};
