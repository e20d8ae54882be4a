#pragma once
// A probe for tuning the field: asks the grass field now and then whether its position is in
// grass and shows the answer as a sphere in the debug view (blue in grass, red on a hole).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/grass/GrassManager.h"

class OnHoleTest : public Engine::Component {
public:
    // The last answer of InGrass: true means in grass, despite the name.
    bool OnHole() const { return _onHole; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Created() override;
    void Frame() override;
    void DrawGizmos() override;

private:
    Engine::Ref<GrassManager> _grassManager;
    float _maxWait = 0.25f;  // seconds between checks
    bool _onHole = false;
    float _timePassed = 0;
};
