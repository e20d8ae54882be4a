// The world itself: layers, registration of bodies and colliders, and the fixed step that moves
// transforms into Bullet, steps it and writes the poses back. Building the Bullet objects,
// combining materials, reporting contacts and the queries live in their own sources.

#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"

namespace Engine {

using namespace BulletBridge;

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _impl(std::make_unique<Impl>()) {
    // All bits set means every layer meets every other until IgnoreLayerCollision clears a bit.
    for (uint32_t& m : _layerMasks) m = ~0u;
    // Bullet's contact hook is one global shared by all worlds, so it is installed once; Dispatch
    // then finds the right world through OwnerOf.
    Impl::InstallContactDispatch();
    _impl->filter.owner = this;
    _impl->world.getPairCache()->setOverlapFilterCallback(&_impl->filter);
    _impl->world.setGravity(ToBt(_gravity));
}

// Both loops walk copies, because Remove erases from the list itself. Bodies go first: removing
// one clears the _body of its colliders, so the collider loop finds no body to rebuild in
// DetachFromBody.
PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (kept across loads) must not reach back into it.
    for (RigidBody* b : std::vector<RigidBody*>(_bodies)) Remove(*b);
    for (Collider* c : std::vector<Collider*>(_colliders)) Remove(*c);
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return _impl->world;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // A sleeping body is not simulated, so each built body is woken to react to the change.
    for (RigidBody* b : _bodies)
        if (b->_body) b->_body->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) {
        Log::Warning(
            fmt::format("IgnoreLayerCollision: layer numbers must be 0..31 (got {} and {})", layerA, layerB));
        return;
    }
    // Both rows change together, which keeps the matrix symmetric and lets LayersMeet read just
    // one. Ignoring 8 and 9 clears bit 9 of row 8 and bit 8 of row 9.
    if (ignore) {
        _layerMasks[layerA] &= ~(1u << layerB);
        _layerMasks[layerB] &= ~(1u << layerA);
    } else {
        _layerMasks[layerA] |= 1u << layerB;
        _layerMasks[layerB] |= 1u << layerA;
    }
    // Pairs the broadphase already holds were admitted under the old matrix.
    btCollisionObjectArray& objects = _impl->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle())
            _impl->world.getPairCache()->cleanProxyFromPairs(proxy, &_impl->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersMeet(layerA, layerB);
}

bool PhysicsWorld::LayersMeet(int layerA, int layerB) const {
    // Layers outside the matrix meet everything, so GetIgnoreLayerCollision answers false for
    // them.
    if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) return true;
    return (_layerMasks[layerA] >> layerB) & 1u;
}

PhysicsWorld* PhysicsWorld::OwnerOf(const btCollisionObject* object) {
    if (RigidBody* b = BodyOf(object)) return b->_world;
    if (Collider* c = StandaloneOf(object)) return c->_world;
    return nullptr;
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    if (Collider* c = StandaloneOf(object)) return c;
    RigidBody* b = BodyOf(object);
    if (!b || b->_colliders.empty()) return nullptr;
    // The list order must match the order of the compound's child shapes. With three colliders,
    // index 2 gives the third, while -1 (what UpdateFriction passes for plain shapes) or 3 falls
    // back to the first.
    if (b->_colliders.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(b->_colliders.size()))
        return b->_colliders.front();
    return b->_colliders[static_cast<size_t>(childIndex)];
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    RigidBody* ba = BodyOf(a);
    RigidBody* bb = BodyOf(b);
    Collider* ca = StandaloneOf(a);
    Collider* cb = StandaloneOf(b);
    // A standalone collider that rides on a body counts as part of it, so the tests below keep a
    // trigger from pairing with its own body.
    if (ca && !ba) ba = ca->_body;
    if (cb && !bb) bb = cb->_body;
    if (!ba && !bb) return false;  // two static colliders never meet
    if (ba == bb) return false;    // parts of one body
    if ((BodyOf(a) && BodyOf(a)->_colliders.empty()) || (BodyOf(b) && BodyOf(b)->_colliders.empty()))
        return false;
    return LayersMeet(LayerOf(a), LayerOf(b));
}

// --- registration ---

void PhysicsWorld::Add(RigidBody& body) {
    body._world = this;
    // Adding a body twice leaves a single entry, but still marks it for building.
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
    body._dirty = true;
    _dirty = true;
    // Colliders below it may belong to it now.
    for (Collider* c : _colliders)
        if (c->GetTransform().IsChildOf(body.GetTransform()) || &c->Object() == &body.Object()) MarkDirty(*c);
}

void PhysicsWorld::Remove(RigidBody& body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), &body);
    if (it != _bodies.end()) _bodies.erase(it);
    // The velocities are copied back into the component before the Bullet body is destroyed, so
    // they survive the removal. The Bullet world keeps a raw pointer, so the body must also leave
    // it before the reset below.
    if (body._body) {
        body._velocity = FromBt(body._body->getLinearVelocity());
        body._angularVelocity = FromBt(body._body->getAngularVelocity());
        _impl->world.removeRigidBody(body._body.get());
    }
    for (Collider* c : _colliders)
        if (c->_body == &body) {
            // The collider stays registered without an owner and is marked, so the next build can
            // place it anew.
            c->_body = nullptr;
            MarkDirty(*c);
        }
    body._colliders.clear();
    // The Bullet body points at its shape without owning it, so it is freed before the shapes.
    body._body.reset();
    body._compound.reset();
    body._placeholder.reset();
    body._world = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    collider._world = this;
    // Ids start at 1, and each call hands out a new one, even to a collider that is already
    // listed.
    collider._id = _nextId++;
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end())
        _colliders.push_back(&collider);
    MarkDirty(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it != _colliders.end()) _colliders.erase(it);
    // This comes before the shape is reset, because a body's compound may still refer to it.
    DetachFromBody(collider);
    if (collider._standalone) _impl->world.removeCollisionObject(collider._standalone.get());
    collider._standalone.reset();
    collider._shape.reset();
    collider._world = nullptr;
}

// Only flags are set here; the building waits for Flush, which FixedStep runs first.
void PhysicsWorld::MarkDirty(Collider& collider) {
    collider._dirty = true;
    _dirty = true;
}

void PhysicsWorld::MarkDirty(RigidBody& body) {
    body._dirty = true;
    _dirty = true;
}

void PhysicsWorld::DetachFromBody(Collider& collider) {
    RigidBody* body = collider._body;
    collider._body = nullptr;
    // A standalone collider has its own Bullet object and is no part of the body's shape, so
    // clearing the link is enough.
    if (!body || collider._standalone) return;
    auto& list = body->_colliders;
    auto it = std::find(list.begin(), list.end(), &collider);
    if (it == list.end()) return;
    list.erase(it);
    // The body's shape still points at this collider's shape: rebuild it before that goes.
    if (collider._shape) _impl->graveyard.push_back(std::move(collider._shape));
    // The graveyard keeps the old shape alive until the rebuilt body no longer uses it, and only
    // then is it emptied. Erasing from the list also shifts later child indices, which the rebuild
    // brings back in line.
    BuildBody(*body);
    _impl->graveyard.clear();
}

// --- the step ---

void PhysicsWorld::PushBodies(float dt) {
    for (RigidBody* b : _bodies) {
        if (!b->_body) continue;
        // The order matters: a teleport sets the pose that ApplyMove then starts from, and forces
        // come last.
        FollowMovedTransform(*b);
        ApplyMove(*b, dt);
        if (!b->_isKinematic) ApplyForces(*b, dt);
    }
    // Static colliders and triggers moved by other code.
    for (Collider* c : _colliders) {
        if (!c->_standalone) continue;
        if (c->GetTransform().Version() == c->_builtVersion) continue;
        PlaceStandalone(*c);
    }
}

void PhysicsWorld::FollowMovedTransform(RigidBody& b) {
    Transform& t = b.GetTransform();
    // The world stamps this version after each of its own writes, so a difference means other code
    // changed the transform.
    if (t.Version() == b._writtenVersion) return;
    // Moved by other code: the body follows, without a blend from where it was.
    btRigidBody& rb = *b._body;
    const btTransform pose = Pose(t.Position(), t.Rotation());
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    // Both poses are set because PullBodies copies the current one into the previous one; a stale
    // value would make an interpolated body sweep across the teleport.
    b._previousPosition = b._currentPosition = t.Position();
    b._previousRotation = b._currentRotation = t.Rotation();
    b._writtenVersion = t.Version();
    rb.activate(true);
}

void PhysicsWorld::ApplyMove(RigidBody& b, float dt) {
    btRigidBody& rb = *b._body;
    if (!b._hasMovePosition && !b._hasMoveRotation) {
        // Without a new move the speed of the last one must go, or a resting kinematic body would
        // keep pushing others.
        if (b._isKinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        return;
    }
    const btTransform pose = rb.getWorldTransform();
    const Vector3 from = FromBt(pose.getOrigin());
    const Quaternion fromRotation = FromBt(pose.getRotation());
    // A part that was not requested keeps the body's present value, so a pure rotation does not
    // shift it.
    const Vector3 to = b._hasMovePosition ? b._movePosition : from;
    const Quaternion toRotation = b._hasMoveRotation ? glm::normalize(b._moveRotation) : fromRotation;
    rb.setWorldTransform(Pose(to, toRotation));
    if (b._isKinematic && dt > 0) {
        // The solver pushes others with the speed of the move.
        rb.setLinearVelocity(ToBt((to - from) / dt));
        // The world-space turn that takes the old rotation to the new one. A quarter turn (1.571
        // rad) in 0.02 s gives about 78.5 rad/s; near zero the axis is meaningless, so the speed
        // is set to zero.
        const Quaternion delta = toRotation * glm::inverse(fromRotation);
        const float angle = glm::angle(delta);
        const Vector3 axis = glm::axis(delta);
        rb.setAngularVelocity(ToBt(angle > 1e-6f ? axis * (angle / dt) : Vector3{0}));
    }
    b._hasMovePosition = b._hasMoveRotation = false;
    rb.activate(true);
}

void PhysicsWorld::ApplyForces(RigidBody& b, float dt) {
    btRigidBody& rb = *b._body;
    // Acceleration becomes a force through the mass: force 4, acceleration 3 and mass 2 give 10.
    const Vector3 force = b._force + b._acceleration * b._mass;
    if (force != Vector3{0}) {
        rb.applyCentralForce(ToBt(force));
        rb.activate(true);
    }
    if (b._torque != Vector3{0}) {
        rb.applyTorque(ToBt(b._torque));
        rb.activate(true);
    }
    // Queued forces act for one step only.
    b._force = b._acceleration = b._torque = Vector3{0};
    // Dividing keeps the factor between 0 and 1 however large the drag, so damping never reverses
    // the motion. Drag 1 at 0.02 s leaves about 98% of the speed.
    if (b._drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + b._drag * dt)));
    if (b._angularDrag > 0)
        rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b._angularDrag * dt)));
}

void PhysicsWorld::PlaceStandalone(Collider& c) {
    const Transform& t = c.GetTransform();
    // The centre is in local units, so it is scaled first and then rotated into the world: (0, 1,
    // 0) at scale 2 lies 2 units along the object's up axis.
    const Vector3 center = c.ShapeCenter() * t.LossyScale();
    c._standalone->setWorldTransform(Pose(t.Position() + t.Rotation() * center, t.Rotation()));
    c._builtVersion = t.Version();
    // The broadphase works on bounding boxes, so a stale one would miss overlaps at the new place.
    _impl->world.updateSingleAabb(c._standalone.get());
}

void PhysicsWorld::PullBodies() {
    for (RigidBody* b : _bodies) {
        if (!b->_body) continue;
        btRigidBody& rb = *b->_body;
        const btTransform& pose = rb.getWorldTransform();
        // The shift happens even for a body at rest, so that its two poses become equal and the
        // blend settles.
        b->_previousPosition = b->_currentPosition;
        b->_previousRotation = b->_currentRotation;
        b->_currentPosition = FromBt(pose.getOrigin());
        b->_currentRotation = FromBt(pose.getRotation());
        // Resting bodies are not written, which leaves their transform version alone. If other
        // code wrote the transform since, the pose is written anyway.
        if (b->_previousPosition == b->_currentPosition && b->_previousRotation == b->_currentRotation &&
            b->GetTransform().Version() == b->_writtenVersion)
            continue;
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(b->_currentPosition, b->_currentRotation);
        b->_writtenVersion = t.Version();
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Flush();
    PushBodies(dt);
    // Runs after PushBodies, since it judges sliding by the velocities just set, and before the
    // solver uses the friction.
    UpdateFriction();
    // With zero substeps Bullet takes one step of exactly dt and keeps no time accumulator of its
    // own.
    _impl->world.stepSimulation(dt, 0, dt);
    ++_stepCount;
    PullBodies();
    // Triggers that ride on bodies follow them before the overlap test.
    for (Collider* c : _colliders)
        if (c->_standalone && c->_body) PlaceStandalone(*c);
    SendTriggers();
    SendContacts();
}

void PhysicsWorld::FixedStepsDone(float stepFraction) {
    // The runtime's leftover, not a count of this world's own: a world made by a scene load blends
    // by where the clock stands from its first frame on.
    for (RigidBody* b : _bodies) {
        if (!b->_body || b->_interpolation != RigidBodyInterpolation::Interpolate) continue;
        Transform& t = b->GetTransform();
        if (t.Version() != b->_writtenVersion) continue;  // someone moved it: leave it be
        // Fraction 0 shows the previous pose and 1 the current: from x = 1.0 to 1.2 at 0.25 the
        // body is shown at 1.05.
        t.SetPositionAndRotation(Math::LerpUnclamped(b->_previousPosition, b->_currentPosition, stepFraction),
                                 glm::slerp(b->_previousRotation, b->_currentRotation, stepFraction));
        // Without this stamp the next step would take the blended pose for an outside move and
        // teleport the body to it.
        b->_writtenVersion = t.Version();
    }
}

void PhysicsWorld::Unloading() {}

// Looked up on every call; each scene has its own world, so a reference should not be kept across
// a scene load.
PhysicsWorld& Physics::World() {
    return Runtime::Current().ActiveScene().System<PhysicsWorld>();
}

}  // namespace Engine
