/*
 * Keeps scene components and their Box2D objects in step. Bodies and colliders register with the
 * scene's PhysicsWorld2D when enabled, and changes to mass, body type or shape only raise dirty
 * flags; Flush later builds the Box2D objects, bodies before colliders. FixedStep runs Flush,
 * pushes outside transform changes and pending moves into Box2D, steps it, then writes the results
 * back to the transforms. The transform version stored after a write tells the world's own writes
 * from other code's. The world holds plain pointers to the components, so each must be removed
 * before it dies, which the destructors see to.
 */
#include "engine/physics/RigidBody2D.h"

#include <box2d/box2d.h>
#include <algorithm>

#include "engine/math/Math.h"

namespace Engine {

namespace {
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
// Rotation about z of a transform, in radians.
float ZAngle(const Transform& t) {
    // Turns the x axis and measures where it lands: a quarter turn takes (1, 0) to (0, 1), and
    // atan2(1, 0) is pi/2. The result lies between -pi and pi, so full turns are lost.
    const Vector3 right = t.Rotation() * Vector3{1, 0, 0};
    return std::atan2(right.y, right.x);
}
}  // namespace

// --- RigidBody2D ---

RigidBody2D::~RigidBody2D() {
    // If Disabled already ran, Remove has cleared _world and nothing is left to do here.
    if (_world) _world->Remove(*this);
}

void RigidBody2D::VisitFields(FieldVisitor& v) {
    v.Field("_isKinematic", _isKinematic);
    v.Field("_mass", _mass);
    v.Field("_gravityScale", _gravityScale);
    v.Field("_freezeRotation", _freezeRotation);
}

void RigidBody2D::Enabled() {
    _world = &GetScene().System<PhysicsWorld2D>();
    _world->Add(*this);
}

void RigidBody2D::Disabled() {
    if (_world) _world->Remove(*this);
}

// The body type is applied by BuildBody at the next Flush. Both flags are needed: the world's
// makes Flush run at all, the body's picks this body out.
void RigidBody2D::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    _dirty = true;
    if (_world) _world->MarkDirty();
}

void RigidBody2D::SetMass(float mass) {
    // Zero and negative masses become 1e-7, which keeps the division by _mass in AddForce finite.
    _mass = mass < 1e-7f ? 1e-7f : mass;
    _dirty = true;
    if (_world) _world->MarkDirty();
}

// Needs no rebuild: a live body takes the value at once, and BuildBody copies the field when it
// creates one later.
void RigidBody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) _body->SetFixedRotation(freeze);
}

Vector2 RigidBody2D::Position() const {
    if (_body) return FromB2(_body->GetPosition());
    const Vector3 p = GetTransform().Position();
    return {p.x, p.y};
}

void RigidBody2D::SetPosition(Vector2 p) {
    Transform& t = GetTransform();
    t.SetPosition({p.x, p.y, t.Position().z});
    if (!_body) return;
    _body->SetTransform(ToB2(p), _body->GetAngle());
    _body->SetAwake(true);
    // Records the version this call produced, so that FixedStep does not take the change for an
    // outside move and teleport the body again.
    _writtenVersion = t.Version();
}

float RigidBody2D::Rotation() const {
    return (_body ? _body->GetAngle() : ZAngle(GetTransform())) * Math::Rad2Deg;
}

void RigidBody2D::SetRotation(float degrees) {
    Transform& t = GetTransform();
    t.SetRotation(Math::AngleAxis(degrees, {0, 0, 1}));
    if (!_body) return;
    _body->SetTransform(_body->GetPosition(), degrees * Math::Deg2Rad);
    _writtenVersion = t.Version();
}

// Only stores the target; FixedStep consumes it. Of several calls before a step, the last one
// wins.
void RigidBody2D::MovePosition(Vector2 p) {
    _movePosition = p;
    _hasMovePosition = true;
}

void RigidBody2D::MoveRotation(float degrees) {
    _moveRotation = degrees;
    _hasMoveRotation = true;
}

// Without a Box2D body the field answers. It holds the last value set, or the one Remove saved
// when it destroyed the body.
Vector2 RigidBody2D::Velocity() const {
    return _body ? FromB2(_body->GetLinearVelocity()) : _velocity;
}

void RigidBody2D::SetVelocity(Vector2 v) {
    _velocity = v;
    if (_body) _body->SetLinearVelocity(ToB2(v));
}

float RigidBody2D::AngularVelocity() const {
    return _body ? _body->GetAngularVelocity() * Math::Rad2Deg : _angularVelocity;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * Math::Deg2Rad);
}

void RigidBody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (_isKinematic) return;
    if (!_body) {
        // With no body to push, the impulse becomes a velocity change that BuildBody hands over as
        // the starting velocity: an impulse of 10 on a mass of 2 adds 5. A plain force needs a
        // step to act over and is dropped.
        if (mode == ForceMode2D::Impulse) _velocity += force / _mass;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        _body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        _body->ApplyForceToCenter(ToB2(force), true);
}

// --- Collider2D ---

Collider2D::~Collider2D() {
    if (_world) _world->Remove(*this);
}

// Prefers the body BuildCollider attached to. Until then it searches from the collider's own
// object upward for the nearest active one, so callers get an answer before the first Flush.
RigidBody2D* Collider2D::AttachedRigidBody() const {
    if (_body) return _body;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (RigidBody2D* b = t->Object().GetComponent<RigidBody2D>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

void Collider2D::VisitFields(FieldVisitor& v) {
    v.Field("_isTrigger", _isTrigger);
    v.Field("_offset", _offset);
}

void Collider2D::Enabled() {
    _world = &GetScene().System<PhysicsWorld2D>();
    _world->Add(*this);
}

void Collider2D::Disabled() {
    if (_world) _world->Remove(*this);
}

// Shapes are rebuilt, not edited, so several changes between two steps cost one rebuild.
void Collider2D::ShapeChanged() {
    _dirty = true;
    if (_world) _world->MarkDirty();
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("_size", _size);
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("_radius", _radius);
}

// --- PhysicsWorld2D ---

PhysicsWorld2D::PhysicsWorld2D(Scene&) {
    _world = std::make_unique<b2World>(ToB2(_gravity));
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Loops over copies because Remove erases from the member vectors. It also clears each
    // component's _world, so components that outlive the world do not call back into it.
    for (Collider2D* c : std::vector<Collider2D*>(_colliders)) Remove(*c);
    for (RigidBody2D* b : std::vector<RigidBody2D*>(_bodies)) Remove(*b);
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    _gravity = gravity;
    _world->SetGravity(ToB2(gravity));
}

void PhysicsWorld2D::Add(RigidBody2D& body) {
    body._world = this;
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
    body._dirty = true;
    // Colliders that had a static body of their own may now belong to this one. The hierarchy is
    // not checked here; all are rebuilt and search again.
    for (Collider2D* c : _colliders) c->_dirty = true;
    _dirty = true;
}

void PhysicsWorld2D::Remove(RigidBody2D& body) {
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), &body), _bodies.end());
    // Box2D frees the fixtures along with their body, so the colliders' pointers are cleared
    // before DestroyBody. Once dirty, they find a body further up or get a static one at the next
    // Flush.
    for (Collider2D* c : _colliders)
        if (c->_body == &body) {
            c->_fixture = nullptr;  // goes with the body
            c->_body = nullptr;
            c->_dirty = true;
            _dirty = true;
        }
    if (body._body) {
        // Read before the body is destroyed, so that a body enabled again resumes with this linear
        // velocity.
        body._velocity = FromB2(body._body->GetLinearVelocity());
        _world->DestroyBody(body._body);
        body._body = nullptr;
    }
    body._world = nullptr;
}

void PhysicsWorld2D::Add(Collider2D& collider) {
    collider._world = this;
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end())
        _colliders.push_back(&collider);
    collider._dirty = true;
    _dirty = true;
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), &collider), _colliders.end());
    DropFixture(collider);
    collider._world = nullptr;
}

void PhysicsWorld2D::DropFixture(Collider2D& collider) {
    // Destroying the collider's own static body takes the fixture with it; on a shared body only
    // the fixture may go.
    if (collider._staticBody) {
        _world->DestroyBody(collider._staticBody);
        collider._staticBody = nullptr;
    } else if (collider._fixture && collider._body && collider._body->_body) {
        collider._body->_body->DestroyFixture(collider._fixture);
        collider._body->_body->ResetMassData();
    }
    collider._fixture = nullptr;
    collider._body = nullptr;
}

void PhysicsWorld2D::Flush() {
    if (!_dirty) return;
    _dirty = false;
    // Bodies come first: BuildCollider falls back to a static body when the RigidBody2D it finds
    // has no Box2D body yet.
    for (RigidBody2D* b : _bodies)
        if (b->_dirty) BuildBody(*b);
    for (Collider2D* c : _colliders)
        if (c->_dirty) BuildCollider(*c);
}

// Can be run repeatedly: the Box2D body is created once, and later calls only apply the settings
// and the mass again.
void PhysicsWorld2D::BuildBody(RigidBody2D& body) {
    body._dirty = false;
    Transform& t = body.GetTransform();
    if (!body._body) {
        b2BodyDef def;
        const Vector3 p = t.Position();
        def.position = {p.x, p.y};
        def.angle = ZAngle(t);
        def.linearVelocity = ToB2(body._velocity);
        def.angularVelocity = body._angularVelocity * Math::Deg2Rad;
        body._body = _world->CreateBody(&def);
        body._writtenVersion = t.Version();
    }
    b2Body& b = *body._body;
    b.SetType(body._isKinematic ? b2_kinematicBody : b2_dynamicBody);
    b.SetGravityScale(body._gravityScale);
    b.SetFixedRotation(body._freezeRotation);
    b.ResetMassData();
    // Box2D takes density, not mass: scale the fixtures' mass to the body's.
    b2MassData mass;
    b.GetMassData(&mass);
    // With density 1, a 2 by 1 box weighs 2; for a _mass of 6, k is 3 and the inertia triples too,
    // which keeps the mass distribution. The test also guards the division against a zero mass.
    if (!body._isKinematic && mass.mass > 0) {
        const float k = body._mass / mass.mass;
        mass.mass = body._mass;
        mass.I *= k;
        b.SetMassData(&mass);
    }
}

void PhysicsWorld2D::BuildCollider(Collider2D& collider) {
    collider._dirty = false;
    DropFixture(collider);
    Transform& t = collider.GetTransform();
    RigidBody2D* body = nullptr;
    // The nearest body registered with this world wins. A disabled one has a null _world and is
    // passed over in favour of one further up.
    for (Transform* p = &t; p && !body; p = p->Parent())
        if (RigidBody2D* b = p->Object().GetComponent<RigidBody2D>(); b && b->_world == this) body = b;
    b2Body* host = nullptr;
    Vector2 offset = collider._offset;
    const Vector3 scale = t.LossyScale();
    if (body && body->_body) {
        host = body->_body;
        collider._body = body;
        const Vector3 local =
            body->GetTransform().InverseTransformPoint(t.TransformPoint({offset.x, offset.y, 0}));
        offset = {local.x, local.y};
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vector3 p = t.Position();
        def.position = {p.x, p.y};
        def.angle = ZAngle(t);
        host = collider._staticBody = _world->CreateBody(&def);
        // Box2D bodies have no scale, so it is multiplied in: an offset of (1, 0) at scale 2
        // becomes (2, 0).
        offset *= Vector2{scale.x, scale.y};
    }
    b2FixtureDef def;
    def.isSensor = collider._isTrigger;
    def.density = 1;
    b2PolygonShape box;
    b2CircleShape circle;
    if (auto* b = dynamic_cast<BoxCollider2D*>(&collider)) {
        // Mirrored objects have negative scale, hence the absolute value: size (1, 1) at scale (2,
        // -3) gives half extents (1, 1.5). The lower limit of 0.005 keeps a flat box from
        // collapsing into a shape without area.
        const Vector2 half = b->Size() * 0.5f * glm::abs(Vector2{scale.x, scale.y});
        box.SetAsBox(std::max(half.x, 0.005f), std::max(half.y, 0.005f), ToB2(offset), 0);
        def.shape = &box;
    } else if (auto* c = dynamic_cast<CircleCollider2D*>(&collider)) {
        // A circle can't become an ellipse, so the larger axis scale counts: radius 0.5 at scale
        // (2, 3) gives 1.5.
        circle.m_radius = std::max(c->Radius() * std::max(std::abs(scale.x), std::abs(scale.y)), 0.005f);
        circle.m_p = ToB2(offset);
        def.shape = &circle;
    } else {
        return;
    }
    collider._fixture = host->CreateFixture(&def);
    // The new fixture made Box2D work out the mass from density again, so the body's own mass has
    // to be put back.
    if (body) BuildBody(*body);
}

void PhysicsWorld2D::FixedStep(float dt) {
    Flush();
    for (RigidBody2D* b : _bodies) {
        if (!b->_body) continue;
        b2Body& body = *b->_body;
        Transform& t = b->GetTransform();
        // A version other than the recorded one means other code moved the transform. This comes
        // before the pending moves, whose velocities are measured from the body's current
        // position.
        if (t.Version() != b->_writtenVersion) {
            const Vector3 p = t.Position();
            body.SetTransform({p.x, p.y}, ZAngle(t));
            body.SetAwake(true);
            b->_writtenVersion = t.Version();
        }
        if ((b->_hasMovePosition || b->_hasMoveRotation) && dt > 0) {
            const b2Vec2 target = b->_hasMovePosition ? ToB2(b->_movePosition) : body.GetPosition();
            const float angle = b->_hasMoveRotation ? b->_moveRotation * Math::Deg2Rad : body.GetAngle();
            if (b->_isKinematic) {
                // Picks the velocity that covers the distance in one step: 0.1 units at a dt of
                // 0.02 gives 5 units per second. Moving by velocity lets the body push others on
                // its way, which a teleport would not.
                body.SetLinearVelocity((1.0f / dt) * (target - body.GetPosition()));
                body.SetAngularVelocity((angle - body.GetAngle()) / dt);
            } else {
                body.SetTransform(target, angle);
            }
            body.SetAwake(true);
        }
    }
    _world->Step(dt, 8, 3);
    for (RigidBody2D* b : _bodies) {
        if (!b->_body) continue;
        b2Body& body = *b->_body;
        if (b->_hasMovePosition || b->_hasMoveRotation) {
            // Land exactly on the target; integration leaves a rounding error.
            if (b->_isKinematic) {
                const b2Vec2 target = b->_hasMovePosition ? ToB2(b->_movePosition) : body.GetPosition();
                const float angle = b->_hasMoveRotation ? b->_moveRotation * Math::Deg2Rad : body.GetAngle();
                body.SetTransform(target, angle);
                // The velocity existed only to reach the target; left in place, it would carry the
                // body on in the next step.
                body.SetLinearVelocity({0, 0});
                body.SetAngularVelocity(0);
            }
            b->_hasMovePosition = b->_hasMoveRotation = false;
        }
        // A sleeping body with an untouched transform is skipped, which leaves the transform's
        // version unchanged.
        if (!body.IsAwake() && b->GetTransform().Version() == b->_writtenVersion) continue;
        Transform& t = b->GetTransform();
        const Vector3 p = t.Position();
        t.SetPositionAndRotation({body.GetPosition().x, body.GetPosition().y, p.z},
                                 Math::AngleAxis(body.GetAngle() * Math::Rad2Deg, {0, 0, 1}));
        // Without this, the write just above would look like an outside move at the next step.
        b->_writtenVersion = t.Version();
    }
}

}  // namespace Engine
