#pragma once
// NavMeshWorld: the scene's navigation mesh (baked by a NavMeshSurface) and the Detour crowd its
// agents walk in, made anew with every scene. Once per frame, in the agents' slot after the
// routines, the crowd advances and every agent writes its transform.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace Engine {

class NavAgent;
class NavMeshSurface;

// One navigation question or crowd order as the scene asked it, for a benchmark to put the same
// questions to bare Detour (see NavMeshWorld::SetQueryLog).
struct NavQuery {
    enum class Kind : uint8_t {
        Nearest,      // SamplePosition: a at most extents.x away
        Raycast,      // from a to b
        Path,         // from a to b
        Destination,  // agent to walk to a
        Stop,         // agent to stop where it is
        Pace,         // agent's top speed a.x and acceleration a.y
    };
    Kind kind = Kind::Nearest;
    int agent = -1;  // the crowd's index of the agent, for the orders
    int areaMask = 0;
    Vector3 a{0}, b{0}, extents{0};
};

class NavMeshWorld final : public SceneSystem {
public:
    explicit NavMeshWorld(Scene& scene);
    ~NavMeshWorld() override;

    bool HasMesh() const { return _mesh != nullptr; }
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask = NavMesh::AllAreas) const;
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance,
                        int areaMask = NavMesh::AllAreas) const;
    bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const;

    void AgentsStep(float dt) override;
    void Unloading() override;

    // Takes over a baked mesh (data made by dtCreateNavMeshData); replaces the previous one.
    void SetMesh(unsigned char* data, int size, const NavMeshSurface* owner);
    // Drops the mesh if this surface made it.
    void ClearMesh(const NavMeshSurface* owner);

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    // Puts the agent into the crowd if it can be (there is a mesh under it); false otherwise.
    bool Join(NavAgent& agent);

    // For agents, benchmarks and diagnostics.
    dtNavMesh* DetourMesh() const { return _mesh.get(); }
    dtNavMeshQuery* Query() const { return _query.get(); }
    dtCrowd* Crowd() const { return _crowd.get(); }
    // Destinations agents asked for in this scene (each one a nearest-polygon search).
    uint64_t DestinationRequests() const { return _destinationRequests; }
    // Appends every question and crowd order of the scene's code to the log, from now on (null
    // stops). The log must outlive the recording.
    void SetQueryLog(std::vector<NavQuery>* log) { _log = log; }
    // The nearest polygon and point near a position (0 when there is none).
    unsigned int NearestPoly(Vector3 position, Vector3 halfExtents, int areaMask, Vector3* nearest) const;

private:
    friend class NavAgent;
    struct FreeMesh {
        void operator()(dtNavMesh* m) const;
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct FreeCrowd {
        void operator()(dtCrowd* c) const;
    };
    unsigned int FindNearest(Vector3 position, Vector3 halfExtents, int areaMask, Vector3& nearest) const;
    unsigned int SearchNearest(Vector3 position, Vector3 halfExtents, int areaMask, Vector3& nearest) const;
    void MakeCrowd(int capacity, float maxRadius);
    void Leave(NavAgent& agent);
    const dtQueryFilter& Filter(int areaMask) const;
    void Record(const NavQuery& query) const {
        if (_log) [[unlikely]]
            _log->push_back(query);
    }

    Scene& _scene;
    std::unique_ptr<dtNavMesh, FreeMesh> _mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> _query;
    std::unique_ptr<dtCrowd, FreeCrowd> _crowd;
    std::unique_ptr<dtQueryFilter> _filter;
    const NavMeshSurface* _owner = nullptr;
    std::vector<NavAgent*> _agents;
    int _crowdCapacity = 0;
    float _crowdRadius = 0;
    float _climb = 0;  // the highest walkable climb of the mesh's tiles
    // The last nearest-polygon answer, for the same question asked again (the mesh is fixed).
    struct NearestAnswer {
        bool valid = false;
        Vector3 position{0}, halfExtents{0};
        int areaMask = 0;
        unsigned int ref = 0;
        Vector3 at{0};
    };
    mutable NearestAnswer _lastNearest;
    uint64_t _destinationRequests = 0;
    std::vector<NavQuery>* _log = nullptr;
};

}  // namespace Engine
