#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// Points farther apart than this do not count as touching (Bullet keeps them a little longer).
constexpr float kContactOffset = 0.01f;
// Stands in for an unbounded query distance.
constexpr float kFar = 1e5f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

RigidBody* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<RigidBody*>(o->getUserPointer()) : nullptr;
}
Collider* StandaloneOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Below this sliding speed (m/s) at a contact the pair holds by static friction.
constexpr float kStaticFrictionSpeed = 0.05f;

btVector3 VelocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(o);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Bullet has one friction coefficient per contact: the static one while the surfaces do not slide
// over each other, the dynamic one while they do.
float PairFriction(const btCollisionObject* oa, int indexA, const btCollisionObject* ob, int indexB,
                   const btManifoldPoint& p) {
    const Collider* a = PhysicsWorld::ColliderAt(oa, indexA);
    const Collider* b = PhysicsWorld::ColliderAt(ob, indexB);
    const PhysicsMaterial* ma = a ? a->Material().get() : nullptr;
    const PhysicsMaterial* mb = b ? b->Material().get() : nullptr;
    const btVector3 relative =
        VelocityAt(oa, p.getPositionWorldOnA()) - VelocityAt(ob, p.getPositionWorldOnB());
    const btVector3 tangential = relative - p.m_normalWorldOnB * relative.dot(p.m_normalWorldOnB);
    return tangential.length2() < kStaticFrictionSpeed * kStaticFrictionSpeed
               ? PhysicsMaterial::CombinedStaticFriction(ma, mb)
               : PhysicsMaterial::CombinedFriction(ma, mb);
}

// Per-pair material combination; Bullet calls this for every new contact point of objects that
// ask for it (all of ours), with the compound child index of each side.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const btCollisionObject* oa = w0->getCollisionObject();
    const btCollisionObject* ob = w1->getCollisionObject();
    const Collider* a = PhysicsWorld::ColliderAt(oa, index0);
    const Collider* b = PhysicsWorld::ColliderAt(ob, index1);
    cp.m_combinedFriction = PairFriction(oa, index0, ob, index1, cp);
    cp.m_combinedRestitution = PhysicsMaterial::CombinedBounciness(a ? a->Material().get() : nullptr,
                                                                   b ? b->Material().get() : nullptr);
    return true;
}

int LayerOf(const btCollisionObject* o) {
    if (RigidBody* b = BodyOf(o)) return b->Object().Layer();
    if (Collider* c = StandaloneOf(o)) return c->Object().Layer();
    return 0;
}

bool IsTriggerObject(const btCollisionObject* o) {
    const Collider* c = StandaloneOf(o);
    return c && c->IsTrigger();
}

bool LayerInMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

struct Receivers {
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    std::shared_ptr<LifeToken> firstLife, secondLife;
    // Calls f for each receiver still alive (an earlier hook may have destroyed one at once).
    template <class F>
    void Each(F&& f) const {
        if (first && firstLife->alive) f(*first);
        if (second && secondLife->alive) f(*second);
    }
};

// A contact goes to the collider's object and, when it differs, to its body's object.
Receivers ReceiversOf(Collider& c) {
    Receivers r{&c.Object(), nullptr, c.Object().Life(), nullptr};
    if (RigidBody* b = c.AttachedRigidBody(); b && &b->Object() != r.first) {
        r.second = &b->Object();
        r.secondLife = r.second->Life();
    }
    return r;
}

}  // namespace

struct PhysicsWorld::Impl {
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

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    std::vector<PairKey> previousContacts, currentContacts, previousTriggers;
    std::vector<Touching> touching;
    // Handed to the hooks; reused so that a step allocates nothing once warm.
    Collision forA{Collision::Empty()}, forB{Collision::Empty()};
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _impl(std::make_unique<Impl>()) {
    for (uint32_t& m : _layerMasks) m = ~0u;
    gContactAddedCallback = &CombineMaterials;
    _impl->filter.owner = this;
    _impl->world.getPairCache()->setOverlapFilterCallback(&_impl->filter);
    _impl->world.setGravity(ToBt(_gravity));
}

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
    for (RigidBody* b : _bodies)
        if (b->_body) b->_body->activate(true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) {
        Log::Warning(
            fmt::format("IgnoreLayerCollision: layer numbers must be 0..31 (got {} and {})", layerA, layerB));
        return;
    }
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
    if (layerA < 0 || layerA >= LayerCount || layerB < 0 || layerB >= LayerCount) return true;
    return (_layerMasks[layerA] >> layerB) & 1u;
}

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
    if (Collider* c = StandaloneOf(object)) return c;
    RigidBody* b = BodyOf(object);
    if (!b || b->_colliders.empty()) return nullptr;
    if (b->_colliders.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(b->_colliders.size()))
        return b->_colliders.front();
    return b->_colliders[static_cast<size_t>(childIndex)];
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    RigidBody* ba = BodyOf(a);
    RigidBody* bb = BodyOf(b);
    Collider* ca = StandaloneOf(a);
    Collider* cb = StandaloneOf(b);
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
    if (body._body) {
        body._velocity = FromBt(body._body->getLinearVelocity());
        body._angularVelocity = FromBt(body._body->getAngularVelocity());
        _impl->world.removeRigidBody(body._body.get());
    }
    for (Collider* c : _colliders)
        if (c->_body == &body) {
            c->_body = nullptr;
            MarkDirty(*c);
        }
    body._colliders.clear();
    body._body.reset();
    body._compound.reset();
    body._placeholder.reset();
    body._world = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
    collider._world = this;
    collider._id = _nextId++;
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end())
        _colliders.push_back(&collider);
    MarkDirty(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it != _colliders.end()) _colliders.erase(it);
    DetachFromBody(collider);
    if (collider._standalone) _impl->world.removeCollisionObject(collider._standalone.get());
    collider._standalone.reset();
    collider._shape.reset();
    collider._world = nullptr;
}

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
    if (!body || collider._standalone) return;
    auto& list = body->_colliders;
    auto it = std::find(list.begin(), list.end(), &collider);
    if (it == list.end()) return;
    list.erase(it);
    // The body's shape still points at this collider's shape: rebuild it before that goes.
    if (collider._shape) _impl->graveyard.push_back(std::move(collider._shape));
    BuildBody(*body);
    _impl->graveyard.clear();
}

// --- building ---

void PhysicsWorld::Flush() {
    if (!_dirty) return;
    _dirty = false;
    for (Collider* c : std::vector<Collider*>(_colliders))
        if (c->_dirty) BuildCollider(*c);
    for (RigidBody* b : _bodies)
        if (b->_dirty) BuildBody(*b);
    _impl->graveyard.clear();
}

void PhysicsWorld::BuildCollider(Collider& collider) {
    collider._dirty = false;
    // Take down the old incarnation; a body that held it is rebuilt below.
    if (RigidBody* old = collider._body; old && !collider._standalone) {
        auto& list = old->_colliders;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        old->_dirty = true;
    }
    collider._body = nullptr;
    if (collider._standalone) {
        _impl->world.removeCollisionObject(collider._standalone.get());
        collider._standalone.reset();
    }
    if (collider._shape) _impl->graveyard.push_back(std::move(collider._shape));

    Transform& t = collider.GetTransform();
    collider._shape = collider.MakeShape(t.LossyScale());
    if (!collider._shape) return;

    RigidBody* body = nullptr;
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
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderTag);
    const Vector3 center = collider.ShapeCenter() * t.LossyScale();
    object->setWorldTransform(Pose(t.Position() + t.Rotation() * center, t.Rotation()));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body && collider.IsTrigger()) {
        collider._body = body;  // follows its body without being part of its shape
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    object->setCollisionFlags(flags);
    collider._standalone = std::move(object);
    collider._builtVersion = t.Version();
    _impl->world.addCollisionObject(collider._standalone.get());
}

void PhysicsWorld::BuildBody(RigidBody& body) {
    body._dirty = false;
    Transform& t = body.GetTransform();
    const bool existed = body._body != nullptr;
    if (existed) {
        body._velocity = FromBt(body._body->getLinearVelocity());
        body._angularVelocity = FromBt(body._body->getAngularVelocity());
        _impl->world.removeRigidBody(body._body.get());
    }

    // The shape: nothing, one collider at the body's origin, or a compound of all of them.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionShape> oldCompound = std::move(body._compound);
    if (body._colliders.empty()) {
        if (!body._placeholder) body._placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = body._placeholder.get();
    } else {
        const Quaternion bodyRotation = t.Rotation();
        const Vector3 bodyPosition = t.Position();
        bool single = body._colliders.size() == 1;
        Collider* only = body._colliders.front();
        if (single && (&only->Object() != &body.Object() || only->ShapeCenter() != Vector3{0}))
            single = false;
        if (single) {
            shape = only->_shape.get();
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body._colliders.size()));
            for (Collider* c : body._colliders) {
                const Transform& ct = c->GetTransform();
                const Vector3 world = ct.Position() + ct.Rotation() * (c->ShapeCenter() * ct.LossyScale());
                const Quaternion inv = glm::inverse(bodyRotation);
                compound->addChildShape(Pose(inv * (world - bodyPosition), inv * ct.Rotation()),
                                        c->_shape.get());
            }
            shape = compound.get();
            body._compound = std::move(compound);
        }
    }

    const float mass = body._isKinematic ? 0.0f : body._mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (!existed) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = Pose(t.Position(), t.Rotation());
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        body._body = std::make_unique<btRigidBody>(info);
        body._body->setUserPointer(&body);
        body._body->setUserIndex(kBodyTag);
        body._previousPosition = body._currentPosition = t.Position();
        body._previousRotation = body._currentRotation = t.Rotation();
        body._writtenVersion = t.Version();
    } else {
        body._body->setCollisionShape(shape);
        body._body->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *body._body;
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body._isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setFlags(body._useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    const auto c = body._constraints;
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
        rb.forceActivationState(ACTIVE_TAG);
    }
    _impl->world.addRigidBody(&rb);
    // Adding a body overwrites its gravity; the flag above keeps world gravity off it.
    if (!body._useGravity) rb.setGravity(btVector3(0, 0, 0));
    rb.setLinearVelocity(ToBt(body._isKinematic ? Vector3{0} : body._velocity) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBt(body._isKinematic ? Vector3{0} : body._angularVelocity) *
                          rb.getAngularFactor());
    if (body._wantSleep) {
        rb.setActivationState(ISLAND_SLEEPING);
    } else if (!body._isKinematic) {
        rb.activate(true);
    }
    oldCompound.reset();
}

// --- the step ---

void PhysicsWorld::PushBodies(float dt) {
    for (RigidBody* b : _bodies) {
        if (!b->_body) continue;
        btRigidBody& rb = *b->_body;
        Transform& t = b->GetTransform();
        if (t.Version() != b->_writtenVersion) {
            // Moved by other code: the body follows, without a blend from where it was.
            const btTransform pose = Pose(t.Position(), t.Rotation());
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            b->_previousPosition = b->_currentPosition = t.Position();
            b->_previousRotation = b->_currentRotation = t.Rotation();
            b->_writtenVersion = t.Version();
            rb.activate(true);
        }
        if (b->_hasMovePosition || b->_hasMoveRotation) {
            btTransform pose = rb.getWorldTransform();
            const Vector3 from = FromBt(pose.getOrigin());
            const Quaternion fromRotation = FromBt(pose.getRotation());
            const Vector3 to = b->_hasMovePosition ? b->_movePosition : from;
            const Quaternion toRotation =
                b->_hasMoveRotation ? glm::normalize(b->_moveRotation) : fromRotation;
            rb.setWorldTransform(Pose(to, toRotation));
            if (b->_isKinematic && dt > 0) {
                // The solver pushes others with the speed of the move.
                rb.setLinearVelocity(ToBt((to - from) / dt));
                const Quaternion delta = toRotation * glm::inverse(fromRotation);
                const float angle = glm::angle(delta);
                const Vector3 axis = glm::axis(delta);
                rb.setAngularVelocity(ToBt(angle > 1e-6f ? axis * (angle / dt) : Vector3{0}));
            }
            b->_hasMovePosition = b->_hasMoveRotation = false;
            rb.activate(true);
        } else if (b->_isKinematic) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        if (b->_isKinematic) continue;
        const Vector3 force = b->_force + b->_acceleration * b->_mass;
        if (force != Vector3{0}) {
            rb.applyCentralForce(ToBt(force));
            rb.activate(true);
        }
        if (b->_torque != Vector3{0}) {
            rb.applyTorque(ToBt(b->_torque));
            rb.activate(true);
        }
        b->_force = b->_acceleration = b->_torque = Vector3{0};
        if (b->_drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + b->_drag * dt)));
        if (b->_angularDrag > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + b->_angularDrag * dt)));
    }
    // Static colliders and triggers moved by other code.
    for (Collider* c : _colliders) {
        if (!c->_standalone) continue;
        Transform& t = c->GetTransform();
        const uint64_t version = t.Version();
        if (version == c->_builtVersion) continue;
        c->_builtVersion = version;
        const Vector3 center = c->ShapeCenter() * t.LossyScale();
        c->_standalone->setWorldTransform(Pose(t.Position() + t.Rotation() * center, t.Rotation()));
        _impl->world.updateSingleAabb(c->_standalone.get());
    }
}

void PhysicsWorld::PullBodies() {
    for (RigidBody* b : _bodies) {
        if (!b->_body) continue;
        btRigidBody& rb = *b->_body;
        const btTransform& pose = rb.getWorldTransform();
        b->_previousPosition = b->_currentPosition;
        b->_previousRotation = b->_currentRotation;
        b->_currentPosition = FromBt(pose.getOrigin());
        b->_currentRotation = FromBt(pose.getRotation());
        if (b->_previousPosition == b->_currentPosition && b->_previousRotation == b->_currentRotation &&
            b->GetTransform().Version() == b->_writtenVersion)
            continue;
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(b->_currentPosition, b->_currentRotation);
        b->_writtenVersion = t.Version();
    }
}

void PhysicsWorld::UpdateFriction() {
    // Contacts kept from the last step may have started or stopped sliding since. Pairs whose
    // static and dynamic friction agree (the default material's do) keep what they were given.
    btDispatcher& dispatcher = _impl->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const bool compound = oa->getCollisionShape()->isCompound() || ob->getCollisionShape()->isCompound();
        if (!compound) {
            const Collider* a = ColliderAt(oa, -1);
            const Collider* b = ColliderAt(ob, -1);
            const PhysicsMaterial* ma = a ? a->Material().get() : nullptr;
            const PhysicsMaterial* mb = b ? b->Material().get() : nullptr;
            if (PhysicsMaterial::CombinedStaticFriction(ma, mb) == PhysicsMaterial::CombinedFriction(ma, mb))
                continue;
        }
        for (int k = 0; k < n; ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            p.m_combinedFriction = PairFriction(oa, p.m_index0, ob, p.m_index1, p);
        }
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Flush();
    PushBodies(dt);
    UpdateFriction();
    _impl->world.stepSimulation(dt, 0, dt);
    ++_stepCount;
    ++_stepsThisFrame;
    PullBodies();
    // Triggers that ride on bodies follow them before the overlap test.
    for (Collider* c : _colliders) {
        if (!c->_standalone || !c->_body) continue;
        Transform& t = c->GetTransform();
        const Vector3 center = c->ShapeCenter() * t.LossyScale();
        c->_standalone->setWorldTransform(Pose(t.Position() + t.Rotation() * center, t.Rotation()));
        c->_builtVersion = t.Version();
        _impl->world.updateSingleAabb(c->_standalone.get());
    }
    SendTriggers();
    SendContacts();
}

void PhysicsWorld::AgentsStep(float dt) {
    const float step = Time::FixedDeltaTime();
    if (step <= 0) return;
    _accumulator += dt - static_cast<float>(_stepsThisFrame) * step;
    _stepsThisFrame = 0;
    _accumulator = std::clamp(_accumulator, 0.0f, step);
    const float alpha = _accumulator / step;
    for (RigidBody* b : _bodies) {
        if (!b->_body || b->_interpolation != RigidBodyInterpolation::Interpolate) continue;
        Transform& t = b->GetTransform();
        if (t.Version() != b->_writtenVersion) continue;  // someone moved it: leave it be
        t.SetPositionAndRotation(Math::LerpUnclamped(b->_previousPosition, b->_currentPosition, alpha),
                                 glm::slerp(b->_previousRotation, b->_currentRotation, alpha));
        b->_writtenVersion = t.Version();
    }
}

void PhysicsWorld::Unloading() {}

void PhysicsWorld::SendContacts() {
    // Entries (and their point lists) are reused from step to step.
    auto& touching = _impl->touching;
    size_t count = 0;
    btDispatcher& dispatcher = _impl->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (IsTriggerObject(oa) || IsTriggerObject(ob)) continue;
        const RigidBody* ra = BodyOf(oa);
        const RigidBody* rb = BodyOf(ob);
        // Reports need one body that the solver moves.
        if (!(ra && !ra->_isKinematic) && !(rb && !rb->_isKinematic)) continue;
        Impl::Touching* entry = nullptr;
        bool flip = false;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kContactOffset) continue;
            if (!entry) {
                Collider* ca = ColliderAt(oa, p.m_index0);
                Collider* cb = ColliderAt(ob, p.m_index1);
                if (!ca || !cb) break;
                flip = cb->_id < ca->_id;
                if (flip) std::swap(ca, cb);
                if (count == touching.size()) touching.emplace_back();
                entry = &touching[count++];
                entry->key = {ca->_id, cb->_id};
                entry->a = ca;
                entry->b = cb;
                entry->lifeA = ca->Life();
                entry->lifeB = cb->Life();
                entry->points.clear();
                entry->impulseOnA = Vector3{0};
            }
            // m_normalWorldOnB points from B toward A.
            const Vector3 normal = flip ? -FromBt(p.m_normalWorldOnB) : FromBt(p.m_normalWorldOnB);
            const Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            entry->points.push_back({point, normal, p.getDistance()});
            entry->impulseOnA += normal * p.getAppliedImpulse();
        }
    }
    std::sort(touching.begin(), touching.begin() + static_cast<std::ptrdiff_t>(count),
              [](const auto& x, const auto& y) { return x.key < y.key; });
    // A compound body meets another object through one manifold per child: one pair per collider pair.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (kept > 0 && touching[kept - 1].key == touching[i].key) {
            auto& into = touching[kept - 1];
            into.points.insert(into.points.end(), touching[i].points.begin(), touching[i].points.end());
            into.impulseOnA += touching[i].impulseOnA;
            continue;
        }
        if (kept != i) std::swap(touching[kept], touching[i]);
        ++kept;
    }
    count = kept;

    auto& previous = _impl->previousContacts;
    auto& current = _impl->currentContacts;
    current.clear();
    for (size_t i = 0; i < count; ++i) current.push_back(touching[i].key);
    std::swap(previous, current);  // previous now holds this step's pairs, current the last step's
    if (count == 0) return;

    Collision& forA = _impl->forA;
    Collision& forB = _impl->forB;
    for (size_t i = 0; i < count; ++i) {
        const Impl::Touching& t = touching[i];
        const bool stay = std::binary_search(current.begin(), current.end(), t.key);
        // Hooks may switch colliders off or destroy them at once; the life tokens tell.
        if (!t.lifeA->alive || !t.lifeB->alive) continue;
        const RigidBody* bodyA = t.a->AttachedRigidBody();
        const RigidBody* bodyB = t.b->AttachedRigidBody();
        const Vector3 va = bodyA ? bodyA->Velocity() : Vector3{0};
        const Vector3 vb = bodyB ? bodyB->Velocity() : Vector3{0};
        forA._other = t.b;
        forA._contacts.assign(t.points.begin(), t.points.end());
        forA._relativeVelocity = va - vb;
        forA._impulse = t.impulseOnA;
        forB._other = t.a;
        forB._contacts.assign(t.points.begin(), t.points.end());
        for (auto& p : forB._contacts) p.normal = -p.normal;
        forB._relativeVelocity = vb - va;
        forB._impulse = -t.impulseOnA;
        const Receivers ra = ReceiversOf(*t.a);
        const Receivers rb = ReceiversOf(*t.b);
        auto send = [stay](const Collision& c) {
            return [&c, stay](SceneObject& o) {
                if (stay)
                    o.SendCollisionStay(c);
                else
                    o.SendCollisionEnter(c);
            };
        };
        ra.Each(send(forA));
        if (t.lifeA->alive && t.lifeB->alive) rb.Each(send(forB));
    }
}

void PhysicsWorld::SendTriggers() {
    struct Overlap {
        Impl::PairKey key;
        Collider* a;
        Collider* b;
        std::shared_ptr<LifeToken> lifeA, lifeB;
    };
    struct Exact final : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        int index0 = -1, index1 = -1;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int index0_,
                                 const btCollisionObjectWrapper*, int, int index1_) override {
            if (cp.getDistance() <= 0 && !touching) {
                touching = true;
                index0 = index0_;
                index1 = index1_;
            }
            return 0;
        }
    };
    std::vector<Overlap> overlaps;
    btBroadphasePairArray& pairs = _impl->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!IsTriggerObject(oa) && !IsTriggerObject(ob)) continue;
        Exact exact;
        _impl->world.contactPairTest(oa, ob, exact);
        if (!exact.touching) continue;
        // Bullet may report the pair in either order; the indices follow the callback's wrappers.
        Collider* ca = ColliderAt(oa, exact.index0);
        Collider* cb = ColliderAt(ob, exact.index1);
        if (!ca || !cb) continue;
        if (cb->_id < ca->_id) std::swap(ca, cb);
        overlaps.push_back({{ca->_id, cb->_id}, ca, cb, ca->Life(), cb->Life()});
    }
    std::sort(overlaps.begin(), overlaps.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
    std::vector<Impl::PairKey> current;
    current.reserve(overlaps.size());
    for (const auto& o : overlaps) current.push_back(o.key);
    const std::vector<Impl::PairKey> previous = std::exchange(_impl->previousTriggers, current);
    for (const auto& o : overlaps) {
        if (std::binary_search(previous.begin(), previous.end(), o.key)) continue;
        if (!o.lifeA->alive || !o.lifeB->alive) continue;
        const Receivers ra = ReceiversOf(*o.a);
        const Receivers rb = ReceiversOf(*o.b);
        ra.Each([&](SceneObject& r) {
            if (o.lifeB->alive) r.SendTriggerEnter(*o.b);
        });
        rb.Each([&](SceneObject& r) {
            if (o.lifeA->alive) r.SendTriggerEnter(*o.a);
        });
    }
}

// --- queries ---

namespace {

bool Accepts(const btCollisionObject* o, int layerMask, QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::Ignore && IsTriggerObject(o)) return false;
    if (!PhysicsWorld::ColliderAt(o, -1)) return false;  // a body without colliders
    return LayerInMask(LayerOf(o), layerMask);
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, QueryTriggerInteraction t)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int layerMask;
    QueryTriggerInteraction triggers;
    int childIndex = -1;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int mask, QueryTriggerInteraction t)
        : ClosestConvexResultCallback(from, to), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction < m_closestHitFraction)
            childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int layerMask;
    QueryTriggerInteraction triggers;
    int childIndex = -1;
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* p, int mask, QueryTriggerInteraction t)
        : probe(p), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        // One side is the probe (no user data), the other the collider met.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        if (Collider* c = PhysicsWorld::ColliderAt(other->getCollisionObject(), probeFirst ? i1 : i0))
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    int layerMask;
    QueryTriggerInteraction triggers;
    std::vector<Collider*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    hit = {};
    const Vector3 dir = Math::Normalize(direction);
    if (dir == Vector3{0} || !(maxDistance > 0)) return false;
    Flush();
    const float reach = std::min(maxDistance, kFar);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(from, to, layerMask, triggers);
    _impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = ColliderAt(cb.m_collisionObject, cb.childIndex);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = Math::Normalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    return hit.collider != nullptr;
}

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
    SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, triggers);
    _impl->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = ColliderAt(cb.m_hitCollisionObject, cb.childIndex);
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = Math::Normalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    return hit.collider != nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return {};
    Flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&probe, layerMask, triggers);
    _impl->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) { return a->_id < b->_id; });
    return cb.found;
}

PhysicsWorld& Physics::World() {
    return Runtime::Current().ActiveScene().System<PhysicsWorld>();
}

}  // namespace Engine
