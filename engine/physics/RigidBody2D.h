#pragma once
// Bodies and colliders in the x-y plane over Box2D, in the scene's PhysicsWorld2D. As in 3D the
// body is authoritative: after each step its transform's x, y and rotation about z follow it
// (z is left alone); a transform moved by other code teleports the body before the next step.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class b2Body;
class b2Fixture;
class b2World;

namespace Engine {

class PhysicsWorld2D;
class Collider2D;

enum class ForceMode2D { Force = 0, Impulse = 1 };

class RigidBody2D final : public Component {
public:
    ~RigidBody2D() override;

    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    Vector2 Position() const;
    void SetPosition(Vector2 p);
    // Degrees about z.
    float Rotation() const;
    void SetRotation(float degrees);
    // The body arrives at the position in the next step (a kinematic body pushes what is in its way).
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void VisitFields(FieldVisitor& v) override;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    friend class PhysicsWorld2D;
    bool _isKinematic = false;
    float _mass = 1;
    float _gravityScale = 1;
    bool _freezeRotation = false;

    Vector2 _velocity{0};
    float _angularVelocity = 0;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector2 _movePosition{0};
    float _moveRotation = 0;
    PhysicsWorld2D* _world = nullptr;
    b2Body* _body = nullptr;
    uint64_t _writtenVersion = ~0ull;
    bool _dirty = true;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger, ShapeChanged(); }
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset, ShapeChanged(); }
    RigidBody2D* AttachedRigidBody() const;
    void VisitFields(FieldVisitor& v) override;

protected:
    void Enabled() override;
    void Disabled() override;
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;
    bool _isTrigger = false;
    Vector2 _offset{0};
    PhysicsWorld2D* _world = nullptr;
    b2Body* _staticBody = nullptr;  // own body when no RigidBody2D carries it
    b2Fixture* _fixture = nullptr;
    RigidBody2D* _body = nullptr;
    bool _dirty = true;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 s) { _size = glm::abs(s), ShapeChanged(); }
    void VisitFields(FieldVisitor& v) override;

private:
    Vector2 _size{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r < 0 ? -r : r, ShapeChanged(); }
    void VisitFields(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
};

class PhysicsWorld2D final : public SceneSystem {
public:
    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;

    Vector2 Gravity() const { return _gravity; }
    void SetGravity(Vector2 gravity);

    void Flush();
    void FixedStep(float dt) override;
    int Order() const override { return -9; }

    void Add(RigidBody2D& body);
    void Remove(RigidBody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void MarkDirty() { _dirty = true; }

private:
    void BuildBody(RigidBody2D& body);
    void BuildCollider(Collider2D& collider);
    void DropFixture(Collider2D& collider);

    std::unique_ptr<b2World> _world;
    Vector2 _gravity{0, -9.81f};
    std::vector<RigidBody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    bool _dirty = false;
};

}  // namespace Engine
