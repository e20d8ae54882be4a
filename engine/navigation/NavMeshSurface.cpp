#include "engine/navigation/NavMeshSurface.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Collider.h"

namespace Engine {

namespace {

struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

// A ground box whose top reaches past its sides by pad, so that eroding the walkable area by the
// agent radius leaves the mesh at the box's own edge.
void AppendPaddedBox(const BoxCollider& box, float pad, Geometry& g) {
    const Transform& t = box.GetTransform();
    const Vector3 scale = glm::max(glm::abs(t.LossyScale()), Vector3{1e-6f});
    Vector3 half = box.Size() * 0.5f;
    half.x += pad / scale.x;
    half.z += pad / scale.z;
    const int base = static_cast<int>(g.vertices.size());
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        g.vertices.push_back(t.TransformPoint(box.Center() + half * sign));
    }
    // Only the top face walks; the sides of a padded box would wall the pad off.
    const int top[4] = {2, 3, 7, 6};
    const Vector3& a = g.vertices[static_cast<size_t>(base + top[0])];
    const Vector3& b = g.vertices[static_cast<size_t>(base + top[1])];
    const Vector3& c = g.vertices[static_cast<size_t>(base + top[2])];
    const bool upward = glm::cross(b - a, c - a).y > 0;
    for (int tri = 0; tri < 2; ++tri) {
        int i0 = top[0], i1 = top[1 + tri], i2 = top[2 + tri];
        if (!upward) std::swap(i1, i2);
        g.indices.insert(g.indices.end(), {base + i0, base + i1, base + i2});
    }
}

struct Carve {
    float verts[12];
    float hmin, hmax;
};

// What a bake reads from its surface: the agent it bakes for.
struct Agent {
    float radius, height, climb, slope, cellSize;
};

// Gathering: the walkable geometry of the subtree (every enabled, solid collider without a body,
// ground boxes padded) and the obstacle volumes to carve.
void Gather(const SceneObject& root, const Agent& agent, Geometry& geometry, std::vector<Carve>& carves) {
    for (Collider* c : root.GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger() || c->GetComponent<NavMeshObstacle>()) continue;
        if (c->AttachedRigidBody()) continue;  // moving bodies are not ground
        if (auto* box = dynamic_cast<BoxCollider*>(c))
            AppendPaddedBox(*box, agent.radius + agent.cellSize, geometry);
        else
            c->AppendTriangles(geometry.vertices, geometry.indices);
    }
    for (NavMeshObstacle* o : root.GetComponentsInChildren<NavMeshObstacle>()) {
        if (!o->IsActiveAndEnabled()) continue;
        const Transform& t = o->GetTransform();
        const Vector3 h = o->Size() * 0.5f;
        Carve carve{};
        carve.hmin = Math::Infinity;
        carve.hmax = -Math::Infinity;
        for (int i = 0; i < 8; ++i) {
            const Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
            const float y = t.TransformPoint(o->Center() + h * sign).y;
            carve.hmin = std::min(carve.hmin, y);
            carve.hmax = std::max(carve.hmax, y);
        }
        // The footprint, as a convex polygon in the x-z plane (upright boxes).
        const Vector3 corners[4] = {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = t.TransformPoint(o->Center() + h * corners[i]);
            carve.verts[i * 3] = p.x;
            carve.verts[i * 3 + 1] = p.y;
            carve.verts[i * 3 + 2] = p.z;
        }
        carves.push_back(carve);
    }
}

// Everything a bake's result depends on, as bytes: equal keys bake equal meshes.
std::vector<unsigned char> BakeKey(const Agent& agent, int voxelsPerRadius, const Geometry& geometry,
                                   const std::vector<Carve>& carves) {
    const size_t counts[3] = {geometry.vertices.size(), geometry.indices.size(), carves.size()};
    const std::pair<const void*, size_t> parts[] = {
        {&agent, sizeof agent},
        {&voxelsPerRadius, sizeof voxelsPerRadius},
        {counts, sizeof counts},
        {geometry.vertices.data(), geometry.vertices.size() * sizeof(Vector3)},
        {geometry.indices.data(), geometry.indices.size() * sizeof(int)},
        {carves.data(), carves.size() * sizeof(Carve)}};
    size_t total = 0;
    for (const auto& part : parts) total += part.second;
    std::vector<unsigned char> key(total);
    size_t at = 0;
    for (const auto& [data, size] : parts) {
        if (size > 0) std::memcpy(key.data() + at, data, size);
        at += size;
    }
    return key;
}

rcConfig Configure(const Agent& agent, int voxelsPerRadius, const std::vector<float>& verts) {
    rcConfig cfg{};
    cfg.cs = agent.cellSize;
    cfg.ch = std::max(0.05f, cfg.cs * 0.5f);
    cfg.walkableSlopeAngle = agent.slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(agent.height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(agent.climb / cfg.ch));
    cfg.walkableRadius = voxelsPerRadius;
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    // Small enough that simplified edges do not let agents cut the obstacles' corners.
    cfg.maxSimplificationError = 0.5f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
    cfg.bmax[1] += agent.height;
    // Span tops round up to whole cells above bmin: this puts the lowest ground just below a cell
    // boundary, so the mesh lies on it rather than a cell above it.
    cfg.bmin[1] -= cfg.ch * 0.999f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

struct Parts {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    Parts() = default;
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Voxelising and marking: the walkable spans of the geometry, with the obstacles carved out and
// the agent's radius eroded away. Returns the stage that failed, or nullptr.
const char* Voxelise(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
                     const std::vector<int>& indices, const std::vector<Carve>& carves, Parts& parts) {
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(indices.size() / 3);
    if (!rcCreateHeightfield(&ctx, *parts.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "heightfield";
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, indices.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, indices.data(), areas.data(), ntris, *parts.hf,
                              cfg.walkableClimb))
        return "rasterise";
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.hf, *parts.chf))
        return "compact";
    // Recast voxelises surfaces, not solids: obstacles are carved as volumes, before erosion so that
    // the agent radius is kept clear around them too.
    for (const Carve& c : carves)
        rcMarkConvexPolyArea(&ctx, c.verts, 4, c.hmin, c.hmax, RC_NULL_AREA, *parts.chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.chf)) return "erode";
    return nullptr;
}

// The polygon mesh: regions, contours, polygons and their detail. Returns the stage that failed,
// or nullptr.
const char* BuildPolygons(rcContext& ctx, const rcConfig& cfg, Parts& parts) {
    if (!rcBuildDistanceField(&ctx, *parts.chf)) return "distance field";
    if (!rcBuildRegions(&ctx, *parts.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "regions";
    if (!rcBuildContours(&ctx, *parts.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.cset))
        return "contours";
    if (!rcBuildPolyMesh(&ctx, *parts.cset, cfg.maxVertsPerPoly, *parts.pmesh)) return "polygons";
    if (!rcBuildPolyMeshDetail(&ctx, *parts.pmesh, *parts.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *parts.dmesh))
        return "detail";
    rcPolyMesh& pm = *parts.pmesh;
    if (pm.npolys == 0) return "no walkable polygons";
    // One area (0) for every walkable polygon; its flag bit is what area masks select.
    for (int i = 0; i < pm.npolys; ++i) {
        pm.areas[i] = 0;
        pm.flags[i] = 1;
    }
    return nullptr;
}

// The Detour data of the polygon mesh (allocated by Detour), or false.
bool BuildDetourData(const Parts& parts, const Agent& agent, const rcConfig& cfg, unsigned char*& data,
                     int& size) {
    const rcPolyMesh& pm = *parts.pmesh;
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = parts.dmesh->meshes;
    params.detailVerts = parts.dmesh->verts;
    params.detailVertsCount = parts.dmesh->nverts;
    params.detailTris = parts.dmesh->tris;
    params.detailTriCount = parts.dmesh->ntris;
    params.walkableHeight = agent.height;
    params.walkableRadius = agent.radius;
    params.walkableClimb = agent.climb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    return dtCreateNavMeshData(&params, &data, &size);
}

// Baked meshes by content, across scene loads: reloading a map hands over its mesh again, and an
// edited map (or a changed agent) bakes anew. A few maps' worth, oldest dropped first.
class BakeCache {
public:
    struct Entry {
        std::vector<unsigned char> key;
        std::vector<unsigned char> data;
        int polygons = 0;
    };
    static BakeCache& Instance() {
        static BakeCache cache;
        return cache;
    }
    // A Detour-allocated copy of the mesh baked from this key, or nullptr.
    unsigned char* Find(const std::vector<unsigned char>& key, int& size, int& polygons) {
        std::lock_guard lock(_mutex);
        for (const Entry& e : _entries) {
            if (e.key != key) continue;
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(e.data.size()), DT_ALLOC_PERM));
            if (!data) return nullptr;
            std::memcpy(data, e.data.data(), e.data.size());
            size = static_cast<int>(e.data.size());
            polygons = e.polygons;
            return data;
        }
        return nullptr;
    }
    void Add(std::vector<unsigned char> key, const unsigned char* data, int size, int polygons) {
        std::lock_guard lock(_mutex);
        if (_entries.size() >= kCapacity) _entries.erase(_entries.begin());
        _entries.push_back({std::move(key), std::vector<unsigned char>(data, data + size), polygons});
    }

private:
    static constexpr size_t kCapacity = 8;
    std::mutex _mutex;
    std::vector<Entry> _entries;
};

}  // namespace

NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::VisitFields(FieldVisitor& v) {
    v.Field("_agentRadius", _agentRadius);
    v.Field("_agentHeight", _agentHeight);
    v.Field("_agentClimb", _agentClimb);
    v.Field("_agentSlope", _agentSlope);
    v.Field("_voxelsPerRadius", _voxelsPerRadius);
}

void NavMeshSurface::Validated() {
    if (_agentRadius < 0.01f) _agentRadius = 0.01f;
    if (_agentHeight < 0.01f) _agentHeight = 0.01f;
    if (_agentClimb < 0) _agentClimb = 0;
    if (_voxelsPerRadius < 1) _voxelsPerRadius = 1;
}

void NavMeshSurface::Enabled() {
    BuildNavMesh();
}

void NavMeshSurface::Disabled() {
    if (NavMeshWorld* world = GetScene().FindSystem<NavMeshWorld>()) world->ClearMesh(this);
}

bool NavMeshSurface::BuildNavMesh() {
    Validated();
    const auto started = std::chrono::steady_clock::now();
    const Agent agent{_agentRadius, _agentHeight, _agentClimb, _agentSlope, CellSize()};
    Geometry geometry;
    std::vector<Carve> carves;
    Gather(Object(), agent, geometry, carves);
    if (geometry.indices.empty()) {
        Log::Warning(fmt::format("NavMeshSurface '{}' found no walkable geometry to bake", Name()), this);
        return false;
    }
    auto finish = [&](unsigned char* data, int size, int polygons, bool cached) {
        GetScene().System<NavMeshWorld>().SetMesh(data, size, this);
        _polygonCount = polygons;
        _lastBakeCached = cached;
        _lastBakeMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return true;
    };
    std::vector<unsigned char> key = BakeKey(agent, _voxelsPerRadius, geometry, carves);
    int size = 0, polygons = 0;
    if (unsigned char* data = BakeCache::Instance().Find(key, size, polygons))
        return finish(data, size, polygons, true);

    auto fail = [&](const char* stage) {
        Log::Error(fmt::format("NavMeshSurface '{}' could not bake ({})", Name(), stage), this);
        return false;
    };
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const rcConfig cfg = Configure(agent, _voxelsPerRadius, verts);
    rcContext ctx(false);
    Parts parts;
    if (const char* stage = Voxelise(ctx, cfg, verts, geometry.indices, carves, parts)) return fail(stage);
    if (const char* stage = BuildPolygons(ctx, cfg, parts)) return fail(stage);
    unsigned char* data = nullptr;
    if (!BuildDetourData(parts, agent, cfg, data, size)) return fail("detour data");
    BakeCache::Instance().Add(std::move(key), data, size, parts.pmesh->npolys);
    return finish(data, size, parts.pmesh->npolys, false);
}

}  // namespace Engine
