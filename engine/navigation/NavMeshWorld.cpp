/*
 * Keeps a scene's Detour mesh, the query object over it and a crowd of agents, and answers
 * nearest-point, ray and path questions against them. A baked mesh arrives through SetMesh, which
 * builds the query and puts the known agents into a crowd that is created on first need. Each
 * AgentsStep reconciles agents with their transforms, advances the crowd and writes the simulated
 * poses back. The crowd and the query point into the mesh, so they are dropped before it whenever
 * it changes. Agents stay listed without a mesh and join once one is there.
 */
#include "engine/navigation/NavMeshWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cfloat>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavAgent.h"

namespace Engine {

namespace {
// Caps both the polygons and the corners of one path. A route through more polygons is cut off at
// this many, so it ends short of the goal and counts as partial.
constexpr int kMaxPath = 256;
// How far above and below a query point the mesh is looked for.
const Vector3 kQueryExtents{2, 4, 2};
// A wider nearest-polygon search looks in this box first: a wide box scans every polygon it
// covers, and most points asked about lie on or next to the mesh.
const Vector3 kNearExtents{2, 4, 2};
// Smaller moves of an agent's transform by other code are round-off, not a warp.
constexpr float kWarpDistance = 1e-4f;
}  // namespace

// Detour objects come from Detour's own allocator, so the smart pointers must release them through
// the matching dtFree calls rather than delete.
void NavMeshWorld::FreeMesh::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavMeshWorld::FreeQuery::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavMeshWorld::FreeCrowd::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavMeshWorld::NavMeshWorld(Scene& scene) : _scene(scene), _filter(std::make_unique<dtQueryFilter>()) {}

NavMeshWorld::~NavMeshWorld() {
    // Walks a copy, because Remove erases from _agents and would invalidate the iteration.
    for (NavAgent* a : std::vector<NavAgent*>(_agents)) Remove(*a);
}

void NavMeshWorld::Unloading() {}

// Each call rewrites the one shared filter, so the returned reference follows the mask of the
// latest call. The bake gives its polygons flag 1, so a mask of 1 selects them and a mask of 2
// finds nothing. Flags are 16 bits wide, hence the trim.
const dtQueryFilter& NavMeshWorld::Filter(int areaMask) const {
    // Polygon flags carry the area as a bit, so the mask filters by flags.
    _filter->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    _filter->setExcludeFlags(0);
    return *_filter;
}

// Takes ownership of data, which must come from Detour's allocator: the mesh frees it on success,
// this method on failure. Agents leave while the old crowd still exists, so their indices never
// refer to a crowd that is gone.
void NavMeshWorld::SetMesh(unsigned char* data, int size, const NavMeshSurface* owner) {
    for (NavAgent* a : _agents) Leave(*a);
    _crowd.reset();
    _query.reset();
    // The remembered answer holds a polygon reference into the old mesh, which means nothing in
    // the next one.
    _lastNearest = {};
    _mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // DT_TILE_FREE_DATA hands the buffer over only once the tile is added, so after a failed
        // init it is still ours to free.
        dtFree(data);
        _mesh.reset();
        Log::Error("Navigation mesh could not be set up");
        return;
    }
    _query.reset(dtAllocNavMeshQuery());
    // 4096 is the number of nodes a path search may open. A search that runs out settles for the
    // best partial route so far.
    _query->init(_mesh.get(), 4096);
    _climb = 0;
    // The largest climb of any tile gives the tightest bound in SearchNearest, so its shortcut
    // holds on every tile. The cast picks the public const overload of getTile.
    for (int i = 0; i < _mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh.get())->getTile(i);
            tile && tile->header)
            _climb = std::max(_climb, tile->header->walkableClimb);
    _owner = owner;
    for (NavAgent* a : _agents) Join(*a);
}

void NavMeshWorld::ClearMesh(const NavMeshSurface* owner) {
    // A surface whose mesh was already replaced by another's must not take the newer one down when
    // it is disabled.
    if (owner != _owner) return;
    for (NavAgent* a : _agents) Leave(*a);
    _crowd.reset();
    _query.reset();
    _lastNearest = {};
    _mesh.reset();
    _owner = nullptr;
}

// A Detour crowd has a fixed capacity and maximum radius, so growing means building a new one and
// moving the agents over. The joined ones are collected first, because Leave resets the index that
// identifies them.
void NavMeshWorld::MakeCrowd(int capacity, float maxRadius) {
    std::vector<NavAgent*> joined;
    for (NavAgent* a : _agents)
        if (a->_crowdIndex >= 0) joined.push_back(a);
    for (NavAgent* a : joined) Leave(*a);
    _crowd.reset(dtAllocCrowd());
    _crowdCapacity = capacity;
    _crowdRadius = maxRadius;
    _crowd->init(capacity, maxRadius, _mesh.get());
    // Starts from Detour's defaults and changes only these fields. Slot 0 is the one ParamsOf
    // selects for its agents.
    dtObstacleAvoidanceParams params = *_crowd->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 3;
    _crowd->setObstacleAvoidanceParams(0, &params);
    for (NavAgent* a : joined) Join(*a);
}

unsigned int NavMeshWorld::FindNearest(Vector3 position, Vector3 halfExtents, int areaMask,
                                       Vector3& nearest) const {
    dtPolyRef ref = 0;
    // Detour leaves the output alone when it finds no polygon, so a miss yields the query position
    // along with reference 0.
    float out[3] = {position.x, position.y, position.z};
    _query->findNearestPoly(&position.x, &halfExtents.x, &Filter(areaMask), &ref, out);
    nearest = {out[0], out[1], out[2]};
    return ref;
}

// Returns 0 without a mesh or a polygon in reach, and writes nearest only on a find. Misses are
// remembered as well, so repeating a failed question costs no search.
unsigned int NavMeshWorld::NearestPoly(Vector3 position, Vector3 halfExtents, int areaMask,
                                       Vector3* nearest) const {
    if (!_query) return 0;
    // Rays cast from one point (a cone of sight, ray by ray) ask for the same start again.
    NearestAnswer& last = _lastNearest;
    if (last.valid && last.position == position && last.halfExtents == halfExtents &&
        last.areaMask == areaMask) {
        if (last.ref && nearest) *nearest = last.at;
        return last.ref;
    }
    const unsigned int ref = SearchNearest(position, halfExtents, areaMask, last.at);
    last = {true, position, halfExtents, areaMask, ref, last.at};
    if (ref && nearest) *nearest = last.at;
    return ref;
}

unsigned int NavMeshWorld::SearchNearest(Vector3 position, Vector3 halfExtents, int areaMask,
                                         Vector3& nearest) const {
    Vector3 at;
    const Vector3 near = glm::min(halfExtents, kNearExtents);
    if (near != halfExtents) {
        // Detour ranks a polygon by its squared distance, or, for one right under or over the
        // point, by the squared height beyond the climb. Every polygon outside the near box
        // ranks above the bound below, so a find within it is the wide search's answer too
        // (the near box visits its polygons in the same order, so ties go the same way).
        const float side = std::min({near.x, near.y, near.z});
        // With extents of 10 and a climb of 0.4, the near box is 2, 4, 2 and the bound is min(2,
        // 3.6) = 2. A find 1.5 away is accepted at once; one 3 away falls through to the wide
        // search, since something closer may lie outside the near box.
        const float bound = std::min(side, std::max(0.0f, near.y - _climb));
        const unsigned int ref = FindNearest(position, near, areaMask, at);
        if (ref && Math::SqrMagnitude(at - position) <= bound * bound) {
            nearest = at;
            return ref;
        }
    }
    const unsigned int ref = FindNearest(position, halfExtents, areaMask, at);
    nearest = at;
    return ref;
}

bool NavMeshWorld::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = {};
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!_query || !(maxDistance >= 0)) return false;
    Vector3 nearest;
    // Keeps the search box finite when the caller passes infinity; the distance test below still
    // uses the uncapped value.
    const float reach = std::min(maxDistance, 1e4f);
    Record({.kind = NavQuery::Kind::Nearest, .areaMask = areaMask, .a = position, .extents = Vector3{reach}});
    if (!NearestPoly(position, Vector3{reach, reach, reach}, areaMask, &nearest)) return false;
    const float d = Math::Distance(position, nearest);
    // The search box reaches further at its corners than along its axes: with a distance of 5, a
    // point 4 away in both x and z is inside the box but about 5.66 off, so it is refused.
    if (d > maxDistance) return false;
    hit.hit = true;
    hit.position = nearest;
    hit.distance = d;
    hit.mask = 1;
    return true;
}

// Returns true when something blocks the way and false when the ray reaches its end, matching
// hit.hit.
bool NavMeshWorld::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const {
    hit = {};
    Record({.kind = NavQuery::Kind::Raycast, .areaMask = areaMask, .a = from, .b = to});
    Vector3 start;
    const dtPolyRef startRef = NearestPoly(from, kQueryExtents, areaMask, &start);
    if (!startRef) {
        // Off the mesh nothing can be seen: blocked where it stands.
        hit.hit = true;
        hit.position = from;
        return true;
    }
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef path[kMaxPath];
    int pathCount = 0;
    const dtStatus status =
        _query->raycast(startRef, &start.x, &to.x, &Filter(areaMask), &t, normal, path, &pathCount, kMaxPath);
    if (dtStatusFailed(status)) {
        hit.hit = true;
        hit.position = start;
        return true;
    }
    // Detour reports "no edge met" as success with t == FLT_MAX, not as t == 1.
    if (t == FLT_MAX) {
        hit.position = to;
        hit.distance = Math::Distance(from, to);
        hit.mask = 1;
        return false;
    }
    hit.hit = true;
    // t is the fraction of the way from the snapped start, not from the caller's point: from x = 0
    // to x = 10 with t = 0.3, the hit is at x = 3.
    hit.position = start + (to - start) * t;
    // The interpolated height follows the straight line between the end points, so it is replaced
    // by the surface height of the last polygon the ray entered.
    if (pathCount > 0) {
        float h = hit.position.y;
        if (dtStatusSucceed(_query->getPolyHeight(path[pathCount - 1], &hit.position.x, &h)))
            hit.position.y = h;
    }
    Vector3 n{normal[0], 0, normal[2]};
    n = Math::Normalize(n);
    // The edge normal's sign follows the polygon winding; face it back toward the caster.
    if (glm::dot(n, to - from) > 0) n = -n;
    hit.normal = n;
    hit.distance = Math::Distance(from, hit.position);
    hit.mask = 1;
    return true;
}

// Returns true for partial routes too, so callers must read the path's status to learn whether the
// goal is reached. Both ends are first snapped to the mesh; if either has no polygon nearby, the
// path stays empty.
bool NavMeshWorld::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) const {
    path.ClearCorners();
    Record({.kind = NavQuery::Kind::Path, .areaMask = areaMask, .a = from, .b = to});
    Vector3 start, end;
    const dtPolyRef startRef = NearestPoly(from, kQueryExtents, areaMask, &start);
    const dtPolyRef endRef = NearestPoly(to, kQueryExtents, areaMask, &end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPath];
    int count = 0;
    const dtQueryFilter& filter = Filter(areaMask);
    if (dtStatusFailed(
            _query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &count, kMaxPath)) ||
        count == 0)
        return false;
    Vector3 target = end;
    // When the goal cannot be reached, the route ends in another polygon, so the target moves to
    // that polygon's closest point to the goal. Otherwise the corners would aim outside the
    // corridor.
    if (polys[count - 1] != endRef) _query->closestPointOnPoly(polys[count - 1], &end.x, &target.x, nullptr);
    float corners[kMaxPath * 3];
    int cornerCount = 0;
    _query->findStraightPath(&start.x, &target.x, polys, count, corners, nullptr, nullptr, &cornerCount,
                             kMaxPath);
    for (int i = 0; i < cornerCount; ++i)
        path._corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    path._status =
        polys[count - 1] == endRef ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// --- agents ---

void NavMeshWorld::Add(NavAgent& agent) {
    agent._world = this;
    // Adding an agent twice keeps a single entry. It is listed even if joining fails, which lets
    // AgentsStep try again later.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
    Join(agent);
}

void NavMeshWorld::Remove(NavAgent& agent) {
    Leave(agent);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
    agent._world = nullptr;
}

// Harmless for an agent outside the crowd. The destination is left alone, so a later Join can ask
// for it again.
void NavMeshWorld::Leave(NavAgent& agent) {
    if (agent._crowdIndex >= 0 && _crowd) _crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
}

namespace {
dtCrowdAgentParams ParamsOf(const NavAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.Radius();
    p.height = a.Height();
    p.maxAcceleration = a.Acceleration();
    // A stopped agent stays in the crowd with no speed, so the others still steer around it and
    // its target survives.
    p.maxSpeed = a.IsStopped() ? 0.0f : a.Speed();
    // Ranges scale with the agent: a radius of 0.5 looks for neighbours within 6 units and
    // shortens its path over 15.
    p.collisionQueryRange = a.Radius() * 12.0f;
    p.pathOptimizationRange = a.Radius() * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    return p;
}
}  // namespace

bool NavMeshWorld::Join(NavAgent& agent) {
    if (agent._crowdIndex >= 0) return true;
    if (!_mesh || !agent.IsActiveAndEnabled()) return false;
    int joined = 0;
    for (NavAgent* a : _agents) joined += a->_crowdIndex >= 0;
    // Room doubles to keep rebuilds rare: with a capacity of 64, the 65th agent asks for 130.
    // MakeCrowd rejoins the others through this method, and the new capacity already covers them.
    if (!_crowd || joined + 1 > _crowdCapacity || agent.Radius() > _crowdRadius)
        MakeCrowd(std::max({64, _crowdCapacity, (joined + 1) * 2}),
                  std::max({2.0f, _crowdRadius, agent.Radius()}));
    Transform& t = agent.GetTransform();
    Vector3 at;
    // The transform sits BaseOffset above the mesh, so the offset is taken off before the search
    // and added back in AgentsStep.
    if (!NearestPoly(t.Position() - Vector3{0, agent.BaseOffset(), 0}, kQueryExtents, NavMesh::AllAreas, &at))
        return false;
    const dtCrowdAgentParams params = ParamsOf(agent);
    agent._crowdIndex = _crowd->addAgent(&at.x, &params);
    if (agent._crowdIndex < 0) return false;
    // A new crowd slot starts without a target, so an agent that had a destination requests it
    // again here.
    if (agent._hasTarget) {
        Vector3 target;
        if (const dtPolyRef ref = NearestPoly(agent._destination, kQueryExtents, NavMesh::AllAreas, &target))
            _crowd->requestMoveTarget(agent._crowdIndex, ref, &target.x);
    }
    // Marks that no pose has been written yet, which keeps the warp test from comparing against a
    // stale one.
    agent._writtenVersion = ~0ull;
    return true;
}

void NavMeshWorld::AgentsStep(float dt) {
    if (_agents.empty() || !_mesh) return;
    // Agents that came to life before the mesh, or were moved by other code, (re)join here.
    for (NavAgent* a : _agents) {
        if (a->_crowdIndex >= 0 && a->_writtenVersion != ~0ull &&
            a->GetTransform().Version() != a->_writtenVersion) {
            // Only a move is a warp: a body syncing its kinematic pose back, or a turn, writes
            // the transform without moving it, and rejoining would cost the agent its path and
            // its speed every frame.
            if (Math::Distance(a->GetTransform().Position(), a->_writtenPosition) > kWarpDistance) {
                const bool hadTarget = a->_hasTarget;
                // Leaving gives up the slot, and the Join below finds the mesh anew at the place
                // the agent was moved to.
                Leave(*a);
                a->_hasTarget = hadTarget;
            } else {
                a->_writtenVersion = a->GetTransform().Version();
            }
        }
        if (a->_crowdIndex < 0) Join(*a);
    }
    if (!_crowd) return;
    for (NavAgent* a : _agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgentParams p = ParamsOf(*a);
        const dtCrowdAgentParams& q = _crowd->getAgent(a->_crowdIndex)->params;
        // The remaining parameters are constants or follow from the radius, so these four
        // comparisons catch every change.
        if (p.maxSpeed != q.maxSpeed || p.maxAcceleration != q.maxAcceleration || p.radius != q.radius ||
            p.height != q.height) {
            _crowd->updateAgentParameters(a->_crowdIndex, &p);
            Record({.kind = NavQuery::Kind::Pace,
                    .agent = a->_crowdIndex,
                    .a = {p.maxSpeed, p.maxAcceleration, 0}});
        }
    }
    // A zero step moves nobody, but the loop below still writes poses, so agents that just joined
    // snap to the mesh.
    if (dt > 0) _crowd->update(dt, nullptr);
    for (NavAgent* a : _agents) {
        if (a->_crowdIndex < 0) continue;
        const dtCrowdAgent* ca = _crowd->getAgent(a->_crowdIndex);
        if (a->_hasTarget && a->_stoppingDistance > 0 && a->RemainingDistance() <= a->_stoppingDistance) {
            _crowd->resetMoveTarget(a->_crowdIndex);
            Record({.kind = NavQuery::Kind::Stop, .agent = a->_crowdIndex});
        }
        Transform& t = a->GetTransform();
        const Vector3 position{ca->npos[0], ca->npos[1] + a->_baseOffset, ca->npos[2]};
        const Vector3 flat{ca->vel[0], 0, ca->vel[2]};
        // Below a speed of about 0.001 the direction is noise, so the agent keeps its rotation.
        if (glm::dot(flat, flat) > 1e-6f) {
            const Quaternion facing = Math::LookRotation(flat, Vectors::Up);
            t.SetPositionAndRotation(position,
                                     Math::RotateTowards(t.Rotation(), facing, a->_angularSpeed * dt));
        } else {
            t.SetPosition(position);
        }
        // Taken after the write, so a different version at the next step means that other code
        // touched the transform.
        a->_writtenVersion = t.Version();
        a->_writtenPosition = t.Position();
    }
}

// The static calls go to whichever scene is active at that moment, so they don't reach meshes held
// by other scenes.
NavMeshWorld& NavMesh::World() {
    return Runtime::Current().ActiveScene().System<NavMeshWorld>();
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) {
    return World().Raycast(from, to, hit, areaMask);
}

bool NavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    return World().SamplePosition(position, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
    return World().CalculatePath(from, to, areaMask, path);
}

}  // namespace Engine
