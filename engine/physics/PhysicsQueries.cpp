// Ray casts, sphere sweeps and sphere overlaps against the physics world.

#include <algorithm>

#include "engine/physics/BulletWorld.h"

namespace Engine {

using namespace BulletBridge;

namespace {

// The range test must come before the shift, because shifting a 32-bit value by a negative count
// or by 32 or more is undefined. The cast to unsigned keeps layer 31, the sign bit of the mask,
// well defined.
bool LayerInMask(int layer, int mask) {
    return layer >= 0 && layer < PhysicsWorld::LayerCount && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

// What every query lets through: colliders (not bare bodies) on the asked-for layers, triggers
// only when asked for. Bullet asks each result callback through needsCollision.
template <class Callback>
struct Filtered : Callback {
    template <class... A>
    Filtered(int mask, QueryTriggerInteraction t, A&&... args)
        : Callback(std::forward<A>(args)...), layerMask(mask), triggers(t) {}

    // Runs per object, before the exact shape test, so no child index is known yet: -1 only asks
    // whether the object has a collider at all. A compound body is therefore accepted or refused
    // as a whole, by the one layer of its object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (triggers == QueryTriggerInteraction::Ignore && IsTriggerObject(o)) return false;
        if (!PhysicsWorld::ColliderAt(o, -1)) return false;  // a body without colliders
        return LayerInMask(LayerOf(o), layerMask);
    }

    int layerMask;
    QueryTriggerInteraction triggers;
};

// For a compound shape Bullet passes the child's index in m_triangleIndex. Without shape info the
// -1 makes ColliderAt fall back to the body's first collider.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

struct RayCallback final : Filtered<btCollisionWorld::ClosestRayResultCallback> {
    using Filtered::Filtered;
    // The base callback takes over each result it is given, expecting none farther than the
    // closest so far, so the index is overwritten along with it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        childIndex = ChildIndexOf(r.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;
};

struct SweepCallback final : Filtered<btCollisionWorld::ClosestConvexResultCallback> {
    using Filtered::Filtered;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Compare before calling the base, which lowers m_closestHitFraction to this hit's
        // fraction; afterwards the test would fail and the index would stay stale.
        if (r.m_hitFraction < m_closestHitFraction) childIndex = ChildIndexOf(r.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int childIndex = -1;
};

struct OverlapCallback final : Filtered<btCollisionWorld::ContactResultCallback> {
    OverlapCallback(const btCollisionObject* p, int mask, QueryTriggerInteraction t)
        : Filtered(mask, t), probe(p) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are close but still apart; only touching or penetrating
        // ones count as overlap.
        if (cp.getDistance() > 0) return 0;
        // One side is the probe (no user data), the other the collider met.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        // One collider can yield several contact points, so it is added only if not yet in the
        // list.
        if (Collider* c = PhysicsWorld::ColliderAt(other->getCollisionObject(), probeFirst ? i1 : i0))
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    // Not owned: points at the temporary object in OverlapSphere, which outlives this callback.
    const btCollisionObject* probe;
    std::vector<Collider*> found;
};

// The hit of a closest-result query, `reach` being the length of the cast.
template <class Callback>
bool Fill(RaycastHit& hit, const Callback& cb, const btCollisionObject* object, float reach) {
    hit.collider = PhysicsWorld::ColliderAt(object, cb.childIndex);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = Math::Normalize(FromBt(cb.m_hitNormalWorld));
    // The hit fraction runs from 0 at the start to 1 at the end of the cast: 0.25 of a 40 m reach
    // is 10 m.
    hit.distance = cb.m_closestHitFraction * reach;
    return hit.collider != nullptr;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    hit = {};
    const Vector3 dir = Math::Normalize(direction);
    // Written as a negated comparison so that a NaN distance is refused too. The hit was reset
    // above, so a failed cast leaves no old result in it.
    if (dir == Vector3{0} || !(maxDistance > 0)) return false;
    Flush();
    // The cap keeps the end point finite: with an infinite maxDistance, a zero component of dir
    // would become 0 * infinity, which is NaN.
    const float reach = std::min(maxDistance, kFar);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(layerMask, triggers, from, to);
    _impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    return Fill(hit, cb, cb.m_collisionObject, reach);
}

// The distance returned is how far the sphere's centre travelled, not the distance to the contact
// point: a sphere of radius 0.5 cast down from 10 m above flat ground reports about 9.5.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    hit = {};
    const Vector3 dir = Math::Normalize(direction);
    if (dir == Vector3{0} || !(maxDistance > 0) || !(radius > 0)) return false;
    Flush();
    const float reach = std::min(maxDistance, kFar);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
    SweepCallback cb(layerMask, triggers, from.getOrigin(), to.getOrigin());
    _impl->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    return Fill(hit, cb, cb.m_hitCollisionObject, reach);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    // Refuses negative and NaN radii. Zero is allowed and raised to 1e-4 below, which makes it
    // practically a point test.
    if (!(radius >= 0)) return {};
    Flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives only for this call and is never added to the world, so it cannot take part
    // in a step.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, triggers);
    _impl->world.contactTest(&probe, cb);
    // Ids grow with each registration, so the result order is repeatable and does not depend on
    // the order in which Bullet met the objects.
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->_id < b->_id; });
    return cb.found;
}

}  // namespace Engine
