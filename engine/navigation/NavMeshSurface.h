#pragma once
// NavMeshSurface: bakes the scene's navigation mesh with Recast from the walkable geometry of its
// subtree when it comes to life. The ground is every enabled, solid collider in the subtree;
// NavMeshObstacle boxes are carved out (with the agent's radius kept clear around them). Ground
// boxes are padded by the agent radius so the mesh reaches the field's edge. The cell size is
// the agent radius divided by a whole number of voxels, so the clearance is exact.

#include "engine/core/Component.h"

namespace Engine {

class NavMeshSurface final : public Component {
public:
    ~NavMeshSurface() override;

    float AgentRadius() const { return _agentRadius; }
    float AgentHeight() const { return _agentHeight; }
    float AgentClimb() const { return _agentClimb; }
    float AgentSlope() const { return _agentSlope; }
    int VoxelsPerRadius() const { return _voxelsPerRadius; }
    float CellSize() const { return _agentRadius / static_cast<float>(_voxelsPerRadius); }

    // Bakes now and hands the mesh to the scene's navigation world; false (with a warning) when
    // the subtree holds no walkable geometry.
    bool BuildNavMesh();
    // Milliseconds the last bake took, and its polygon count. A surface whose walkable geometry,
    // obstacles and agent are exactly those of an earlier bake in this process (a map loaded
    // again) takes that bake's mesh instead of baking anew.
    double LastBakeMilliseconds() const { return _lastBakeMs; }
    bool LastBakeWasCached() const { return _lastBakeCached; }
    int PolygonCount() const { return _polygonCount; }

    void VisitFields(FieldVisitor& v) override;
    void Validated() override;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    float _agentRadius = 0.5f;
    float _agentHeight = 2;
    float _agentClimb = 0.4f;
    float _agentSlope = 45;
    int _voxelsPerRadius = 3;
    double _lastBakeMs = 0;
    int _polygonCount = 0;
    bool _lastBakeCached = false;
};

// A box carved out of the navigation mesh by the surface above it (local centre and size).
class NavMeshObstacle final : public Component {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c) { _center = c; }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 s) { _size = glm::abs(s); }
    void VisitFields(FieldVisitor& v) override {
        v.Field("_center", _center);
        v.Field("_size", _size);
    }

private:
    Vector3 _center{0};
    Vector3 _size{1};
};

}  // namespace Engine
