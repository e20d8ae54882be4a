#pragma once
// Queries on the active scene's navigation mesh (see NavMeshWorld), and the records they fill.
// Area masks select polygon areas by bit; every baked polygon is in area 0, so AllAreas and any
// mask with bit 0 set see the whole mesh.

#include <vector>

#include "engine/math/Math.h"

namespace Engine {

class NavMeshWorld;

struct NavMeshHit {
    // Whether the query met something: an edge for a ray cast, the mesh for SamplePosition.
    bool hit = false;
    Vector3 position{0};
    // Normal of the edge met, in the x-z plane, pointing back toward where the ray came from.
    Vector3 normal{0};
    float distance = 0;
    int mask = 0;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
public:
    const std::vector<Vector3>& Corners() const { return _corners; }
    NavMeshPathStatus Status() const { return _status; }
    void ClearCorners() {
        _corners.clear();
        _status = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMeshWorld;
    std::vector<Vector3> _corners;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Traces the mesh from a point toward another. True when an edge stops it: the hit holds where,
    // the edge's normal (toward the caster) and the distance. False for a clear line: no hit, the
    // target as its position, a zero normal. A start off the mesh counts as blocked at the start.
    static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask = AllAreas);
    // The nearest point of the mesh within maxDistance.
    static bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);

    // The active scene's navigation world.
    static NavMeshWorld& World();
};

}  // namespace Engine
