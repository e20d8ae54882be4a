#pragma once
// A small scene for looking at the grass field alone: a field with grass patches and holes, a
// camera over it, and a hider that walks a fixed path across it, fading in grass and leaving
// bursts of trail.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Types.h"

// Walks its object along a closed loop of points at a steady speed.
class PathWalker : public Engine::Component {
public:
    void SetPath(std::vector<Engine::Vector3> points, float speed);
    // Times the walker has come back to its first point.
    int Loops() const { return _loops; }

protected:
    void Frame() override;

private:
    std::vector<Engine::Vector3> _points;
    float _speed = 3;  // units per second
    size_t _next = 0;
    int _loops = 0;
    bool _walked = false;
};

// The field of the demo, 20 x 20: what its grass patches are, for tests and checks.
bool GrassDemoHasGrassAt(float x, float z);

void BuildGrassDemo(Engine::Scene& scene);
