// Turning colliders and rigid bodies into Bullet objects: a collider becomes a shape of its body
// or an object of its own (static, trigger, mesh); a body gets one shape or a compound of its
// colliders' shapes, and its mass, constraints and activation.

#include <algorithm>

#include "engine/physics/BulletWorld.h"

namespace Engine {

using namespace BulletBridge;

// Colliders go first because rebuilding one can mark its former or new body dirty, and the body
// loop below then picks that up in the same pass. Returns at once when nothing changed.
void PhysicsWorld::Flush() {
    if (!_dirty) return;
    _dirty = false;
    // Walks a copy, so the loop does not depend on _colliders staying unchanged while colliders
    // are rebuilt.
    for (Collider* c : std::vector<Collider*>(_colliders))
        if (c->_dirty) BuildCollider(*c);
    for (RigidBody* b : _bodies)
        if (b->_dirty) BuildBody(*b);
    // Retired shapes are freed only now that the bodies rebuilt above hold their new ones.
    // Clearing earlier would leave those bodies pointing at freed shapes.
    _impl->graveyard.clear();
}

// Tears down whatever the collider had, then either adds its shape to a body's list or gives it a
// Bullet object of its own. A null shape, as from a mesh without triangles, leaves it with
// neither.
void PhysicsWorld::BuildCollider(Collider& collider) {
    TearDownCollider(collider);
    Transform& t = collider.GetTransform();
    collider._shape = collider.MakeShape(t.LossyScale());
    if (!collider._shape) return;

    RigidBody* body = nullptr;
    // The nearest body on the object or above it wins. A RigidBody not registered with this world
    // is passed over and the search goes on upward.
    for (Transform* p = &t; p && !body; p = p->Parent())
        if (RigidBody* b = p->Object().GetComponent<RigidBody>(); b && b->_world == this) body = b;

    const bool isMesh = dynamic_cast<MeshCollider*>(&collider) != nullptr;
    if (body && !collider.IsTrigger() && !isMesh) {
        collider._body = body;
        body->_colliders.push_back(&collider);
        // Keep the child order stable: registration order.
        std::sort(body->_colliders.begin(), body->_colliders.end(),
                  [](Collider* x, Collider* y) { return x->_id < y->_id; });
        body->_dirty = true;
        return;
    }
    BuildStandalone(collider, body);
}

// Undoes both kinds of build. A trigger can have _body set as well, but it was never in that
// body's list, so its body needs no rebuild.
void PhysicsWorld::TearDownCollider(Collider& collider) {
    collider._dirty = false;
    // A body that held the old incarnation is rebuilt in the same flush.
    if (RigidBody* old = collider._body; old && !collider._standalone) {
        auto& list = old->_colliders;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        old->_dirty = true;
    }
    collider._body = nullptr;
    if (collider._standalone) {
        // Bullet's world holds a raw pointer, so the object has to leave it before being
        // destroyed.
        _impl->world.removeCollisionObject(collider._standalone.get());
        collider._standalone.reset();
    }
    // Parked instead of destroyed, because the old body or its compound may still point at this
    // shape until BuildBody runs.
    if (collider._shape) _impl->graveyard.push_back(std::move(collider._shape));
}

void PhysicsWorld::BuildStandalone(Collider& collider, RigidBody* body) {
    const Transform& t = collider.GetTransform();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderTag);
    // The centre is scaled, then rotated with the object: centre (1,0,0) at scale 2, turned 90
    // degrees about y, lands at (0,0,-2) from the object's position.
    const Vector3 center = collider.ShapeCenter() * t.LossyScale();
    object->setWorldTransform(Pose(t.Position() + t.Rotation() * center, t.Rotation()));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body && collider.IsTrigger()) {
        collider._body = body;  // follows its body without being part of its shape
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // A mesh below a body also ends up here, static and without a link to that body.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    collider._standalone = std::move(object);
    collider._builtVersion = t.Version();
    _impl->world.addCollisionObject(collider._standalone.get());
}

// An existing btRigidBody is kept and refitted: taken out of the world, given its new shape and
// mass, then added again so Bullet makes a new broadphase entry from its current shape and flags.
void PhysicsWorld::BuildBody(RigidBody& body) {
    body._dirty = false;
    const bool existed = body._body != nullptr;
    if (existed) {
        // Saved because AddBodyToWorld sets the velocities from these fields; without this a
        // rebuild would bring back stale ones.
        body._velocity = FromBt(body._body->getLinearVelocity());
        body._angularVelocity = FromBt(body._body->getAngularVelocity());
        _impl->world.removeRigidBody(body._body.get());
    }
    // The old compound stays alive until the body holds its new shape.
    const std::unique_ptr<btCollisionShape> oldCompound = std::move(body._compound);
    btCollisionShape* shape = BodyShape(body);

    // Bullet treats zero mass as immovable, so a kinematic body gets no mass and keeps the zero
    // inertia.
    const float mass = body._isKinematic ? 0.0f : body._mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (existed) {
        body._body->setCollisionShape(shape);
        body._body->setMassProps(mass, inertia);
    } else {
        CreateBulletBody(body, mass, shape, inertia);
    }
    ApplyBodySettings(body);
    AddBodyToWorld(body);
}

// The returned pointer does not own the shape; it belongs to the collider, the placeholder or
// _compound. A lone collider's shape serves directly only if it needs no offset from the body.
btCollisionShape* PhysicsWorld::BodyShape(RigidBody& body) {
    // Nothing, one collider at the body's origin, or a compound of all of them.
    if (body._colliders.empty()) {
        if (!body._placeholder) body._placeholder = std::make_unique<btSphereShape>(0.05f);
        return body._placeholder.get();
    }
    Collider* only = body._colliders.front();
    if (body._colliders.size() == 1 && &only->Object() == &body.Object() && only->ShapeCenter() == Vector3{0})
        return only->_shape.get();
    const Transform& t = body.GetTransform();
    const Quaternion inv = glm::inverse(t.Rotation());
    const Vector3 bodyPosition = t.Position();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body._colliders.size()));
    for (Collider* c : body._colliders) {
        const Transform& ct = c->GetTransform();
        // Child poses are relative to the body. With an unrotated body at (10,0,0) and a collider
        // at (12,0,0) with centre (0,1,0) and scale 1, the child sits at (2,1,0). The child shape
        // already has its scale applied.
        const Vector3 world = ct.Position() + ct.Rotation() * (c->ShapeCenter() * ct.LossyScale());
        compound->addChildShape(Pose(inv * (world - bodyPosition), inv * ct.Rotation()), c->_shape.get());
    }
    body._compound = std::move(compound);
    return body._compound.get();
}

void PhysicsWorld::CreateBulletBody(RigidBody& body, float mass, btCollisionShape* shape,
                                    const btVector3& inertia) {
    const Transform& t = body.GetTransform();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = Pose(t.Position(), t.Rotation());
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    body._body = std::make_unique<btRigidBody>(info);
    body._body->setUserPointer(&body);
    body._body->setUserIndex(kBodyTag);
    // Both poses start equal, so a new body shows no movement before its first step.
    body._previousPosition = body._currentPosition = t.Position();
    body._previousRotation = body._currentRotation = t.Rotation();
    body._writtenVersion = t.Version();
}

void PhysicsWorld::ApplyBodySettings(RigidBody& body) {
    btRigidBody& rb = *body._body;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Replaces the whole flag set, so a body that stopped being kinematic loses that flag here.
    rb.setCollisionFlags(flags);
    rb.setFlags(body._useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    const auto c = body._constraints;
    // A factor of 0 blocks motion along that axis: FreezePositionY alone gives (1,0,1).
    rb.setLinearFactor(btVector3(HasFlag(c, RigidBodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasFlag(c, RigidBodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RigidBodyConstraints::FreezePositionZ) ? 0 : 1));
    rb.setAngularFactor(btVector3(HasFlag(c, RigidBodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasFlag(c, RigidBodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RigidBodyConstraints::FreezeRotationZ) ? 0 : 1));
    rb.updateInertiaTensor();
    if (body._isKinematic) {
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        // Bullet's setActivationState ignores changes while DISABLE_DEACTIVATION is set, so
        // leaving kinematic mode needs the forced call.
        rb.forceActivationState(ACTIVE_TAG);
    }
}

void PhysicsWorld::AddBodyToWorld(RigidBody& body) {
    btRigidBody& rb = *body._body;
    _impl->world.addRigidBody(&rb);
    // Adding a body overwrites its gravity; the flag set before keeps world gravity off it.
    if (!body._useGravity) rb.setGravity(btVector3(0, 0, 0));
    // The factors also strip frozen axes from the restored velocity: (3,2,0) with y frozen becomes
    // (3,0,0). Kinematic bodies start at rest.
    rb.setLinearVelocity(ToBt(body._isKinematic ? Vector3{0} : body._velocity) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBt(body._isKinematic ? Vector3{0} : body._angularVelocity) *
                          rb.getAngularFactor());
    // A requested sleep takes precedence over waking, which would otherwise happen to a
    // non-kinematic body on every rebuild.
    if (body._wantSleep) {
        rb.setActivationState(ISLAND_SLEEPING);
    } else if (!body._isKinematic) {
        rb.activate(true);
    }
}

}  // namespace Engine
