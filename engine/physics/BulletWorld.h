#pragma once
// Internal to the PhysicsWorld sources: the Bullet world a PhysicsWorld owns, the pair
// bookkeeping of its contact reports and the small conversions they all share. Not part of the
// engine's interface (it needs Bullet's headers).

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::BulletBridge {

inline constexpr int kBodyTag = 1;
inline constexpr int kColliderTag = 2;
// Points farther apart than this do not count as touching (Bullet keeps them a little longer).
inline constexpr float kContactOffset = 0.01f;
// Stands in for an unbounded query distance.
inline constexpr float kFar = 1e5f;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

inline RigidBody* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<RigidBody*>(o->getUserPointer()) : nullptr;
}
// A collider with a Bullet object of its own: static, a trigger, or a mesh.
inline Collider* StandaloneOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
inline int LayerOf(const btCollisionObject* o) {
    if (RigidBody* b = BodyOf(o)) return b->Object().Layer();
    if (Collider* c = StandaloneOf(o)) return c->Object().Layer();
    return 0;
}
inline bool IsTriggerObject(const btCollisionObject* o) {
    const Collider* c = StandaloneOf(o);
    return c && c->IsTrigger();
}

// Calls f(manifold, body0, body1) for each of the dispatcher's manifolds that holds points.
template <class F>
void ForEachManifoldWithContacts(btDispatcher& dispatcher, F&& f) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        f(m, m->getBody0(), m->getBody1());
    }
}

// Per-pair material combination for new contact points: a world's default contact callback.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                      const btCollisionObjectWrapper* w1, int partId1, int index1);

}  // namespace Engine::BulletBridge

namespace Engine {

struct PhysicsWorld::Impl {
    // Bullet's hook for a new contact point is one function pointer for the whole process. It
    // is set once to Dispatch, which hands the point to the callback of the world that owns the
    // objects, so that each world keeps its own and worlds never reach into each other.
    using ContactAdded = bool (*)(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0,
                                  int index0, const btCollisionObjectWrapper* w1, int partId1, int index1);
    static void InstallContactDispatch();
    static bool Dispatch(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                         const btCollisionObjectWrapper* w1, int partId1, int index1);

    struct Filter final : btOverlapFilterCallback {
        const PhysicsWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return owner->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    struct PairKey {
        uint64_t a, b;
        auto operator<=>(const PairKey&) const = default;
    };

    struct Touching {
        PairKey key;
        Collider* a;
        Collider* b;
        std::shared_ptr<LifeToken> lifeA, lifeB;
        std::vector<ContactPoint> points;  // normals toward a
        Vector3 impulseOnA{0};
    };

    struct Overlap {
        PairKey key;
        Collider* a;
        Collider* b;
        std::shared_ptr<LifeToken> lifeA, lifeB;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    ContactAdded contactAdded = &BulletBridge::CombineMaterials;
    std::vector<PairKey> previousContacts, currentContacts, previousTriggers;
    std::vector<Touching> touching;
    std::vector<Overlap> overlaps;
    // Handed to the hooks; reused so that a step allocates nothing once warm.
    Collision forA{Collision::Empty()}, forB{Collision::Empty()};
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
};

}  // namespace Engine
