#pragma once
// Colliders: the shapes the physics world collides. A collider belongs to the nearest enabled
// RigidBody on its object or above it; without one it is static. A trigger collider takes part in
// no collision response and reports TriggerEnter once per entry, from exact overlap.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // The material shared with every collider that holds it; nullptr means the default material.
    const std::shared_ptr<PhysicsMaterial>& Material() const { return _material; }
    void SetMaterial(std::shared_ptr<PhysicsMaterial> material) { _material = std::move(material); }
    // The body this collider moves with, or nullptr when it is static.
    RigidBody* AttachedRigidBody() const;
    // World-space bounding box.
    Bounds GetBounds() const;

    // Appends this collider's surface in world space (for navigation baking).
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    void VisitFields(FieldVisitor& v) override;
    void Validated() override { ShapeChanged(); }

protected:
    void Enabled() override;
    void Disabled() override;
    // The shape in the collider's own frame, with the given world scale applied.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
    // Local bounds (before the object's transform), for GetBounds and baking.
    virtual Bounds LocalBounds() const = 0;
    // Where the shape sits in the object's local frame.
    virtual Vector3 ShapeCenter() const { return Vector3{0}; }
    // Setters call this so the world rebuilds the shape before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    std::shared_ptr<PhysicsMaterial> _material;

    // World bookkeeping.
    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _standalone;  // static or trigger object
    RigidBody* _body = nullptr;                      // set while part of a body's shape
    uint64_t _id = 0;                                // fresh at every registration
    uint64_t _builtVersion = ~0ull;
    bool _dirty = true;
};

class BoxCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c) { _center = c, ShapeChanged(); }
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 s) { _size = glm::abs(s), ShapeChanged(); }
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Bounds LocalBounds() const override { return {_center, _size * 0.5f}; }
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center{0};
    Vector3 _size{1};
};

class SphereCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c) { _center = c, ShapeChanged(); }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r < 0 ? -r : r, ShapeChanged(); }
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Bounds LocalBounds() const override { return {_center, Vector3{_radius}}; }
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center{0};
    float _radius = 0.5f;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); height is end to end, caps included.
class CapsuleCollider final : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 c) { _center = c, ShapeChanged(); }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r < 0 ? -r : r, ShapeChanged(); }
    float Height() const { return _height; }
    void SetHeight(float h) { _height = h < 0 ? -h : h, ShapeChanged(); }
    int Direction() const { return _direction; }
    void SetDirection(int axis) { _direction = axis < 0 || axis > 2 ? 1 : axis, ShapeChanged(); }
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Bounds LocalBounds() const override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    Vector3 _center{0};
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

// A static triangle mesh (it never moves with a body).
class MeshCollider final : public Collider {
public:
    ~MeshCollider() override;
    // Triangles as index triples into vertices, in the object's local space. Throws
    // std::invalid_argument for an index count that is not a multiple of 3 or an index out of range.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    // The indices travel as floats (exact below 2^24), the one integer list authored fields carry.
    void VisitFields(FieldVisitor& v) override;
    // An authored mesh with bad indices is dropped with an error.
    void Validated() override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Bounds LocalBounds() const override;

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    struct MeshData;
    mutable std::shared_ptr<MeshData> _data;
};

}  // namespace Engine
