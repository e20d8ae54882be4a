// How the materials of two touching colliders combine into the friction and bounce of their
// contact points, and how Bullet's one hook for new points reaches the world they belong to.

#include "engine/physics/BulletWorld.h"

#include <mutex>

namespace Engine {

using namespace BulletBridge;

namespace {

// Below this sliding speed (m/s) at a contact the pair holds by static friction.
constexpr float kStaticFrictionSpeed = 0.05f;

btVector3 VelocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

const PhysicsMaterial* MaterialAt(const btCollisionObject* o, int childIndex) {
    const Collider* c = PhysicsWorld::ColliderAt(o, childIndex);
    return c ? c->Material().get() : nullptr;
}

// Bullet has one friction coefficient per contact: the static one while the surfaces do not slide
// over each other, the dynamic one while they do.
float PairFriction(const btCollisionObject* oa, int indexA, const btCollisionObject* ob, int indexB,
                   const btManifoldPoint& p) {
    const PhysicsMaterial* ma = MaterialAt(oa, indexA);
    const PhysicsMaterial* mb = MaterialAt(ob, indexB);
    const btVector3 relative =
        VelocityAt(oa, p.getPositionWorldOnA()) - VelocityAt(ob, p.getPositionWorldOnB());
    const btVector3 tangential = relative - p.m_normalWorldOnB * relative.dot(p.m_normalWorldOnB);
    return tangential.length2() < kStaticFrictionSpeed * kStaticFrictionSpeed
               ? PhysicsMaterial::CombinedStaticFriction(ma, mb)
               : PhysicsMaterial::CombinedFriction(ma, mb);
}

}  // namespace

// Bullet calls this for every new contact point of objects that ask for it (all of ours), with
// the compound child index of each side.
bool BulletBridge::CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                    const btCollisionObjectWrapper* w1, int, int index1) {
    const btCollisionObject* oa = w0->getCollisionObject();
    const btCollisionObject* ob = w1->getCollisionObject();
    cp.m_combinedFriction = PairFriction(oa, index0, ob, index1, cp);
    cp.m_combinedRestitution =
        PhysicsMaterial::CombinedBounciness(MaterialAt(oa, index0), MaterialAt(ob, index1));
    return true;
}

void PhysicsWorld::Impl::InstallContactDispatch() {
    static std::once_flag installed;
    std::call_once(installed, [] { gContactAddedCallback = &Impl::Dispatch; });
}

bool PhysicsWorld::Impl::Dispatch(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0,
                                  int index0, const btCollisionObjectWrapper* w1, int partId1, int index1) {
    PhysicsWorld* world = OwnerOf(w0->getCollisionObject());
    if (!world) world = OwnerOf(w1->getCollisionObject());
    if (!world || !world->_impl->contactAdded) return false;
    return world->_impl->contactAdded(cp, w0, partId0, index0, w1, partId1, index1);
}

void PhysicsWorld::UpdateFriction() {
    // Contacts kept from the last step may have started or stopped sliding since. Pairs whose
    // static and dynamic friction agree (the default material's do) keep what they were given.
    ForEachManifoldWithContacts(_impl->dispatcher, [](btPersistentManifold* m, const btCollisionObject* oa,
                                                      const btCollisionObject* ob) {
        const bool compound = oa->getCollisionShape()->isCompound() || ob->getCollisionShape()->isCompound();
        if (!compound) {
            const PhysicsMaterial* ma = MaterialAt(oa, -1);
            const PhysicsMaterial* mb = MaterialAt(ob, -1);
            if (PhysicsMaterial::CombinedStaticFriction(ma, mb) == PhysicsMaterial::CombinedFriction(ma, mb))
                return;
        }
        const int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            p.m_combinedFriction = PairFriction(oa, p.m_index0, ob, p.m_index1, p);
        }
    });
}

}  // namespace Engine
