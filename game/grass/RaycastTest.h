#pragma once
// Shows a navigation-mesh ray cast from the object along an authored offset in the debug view.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/navigation/NavMesh.h"

class RaycastTest : public Engine::Component {
public:
    const Engine::NavMeshHit& Hit() const { return _hit; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Frame() override;
    void DrawGizmos() override;

private:
    Engine::Vector3 _ray{0};  // the ray's end, relative to the object
    int _areaMask = -1;       // every area
    Engine::NavMeshHit _hit;
};
