/*
 * Turns collider fields into Bullet shapes, world bounds and triangles for navigation baking.
 * Enabling a collider registers it with the scene's PhysicsWorld. Shape changes only mark it dirty
 * through ShapeChanged; the world calls MakeShape later with the object's world scale and places
 * the result by ShapeCenter, so the shapes made here leave the centre out. Boxes, spheres and
 * capsules derive both bounds and bake triangles from the corners of LocalBounds, while a mesh
 * emits its own triangles.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletCollisionCommon.h>
#include <fmt/format.h>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace Engine {

namespace {

// The eight corners of a local box, in world space.
void BoxCorners(const Transform& t, const Bounds& b, Vector3 out[8]) {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 is (+,-,+). The face table in
    // AppendBox relies on this order.
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        out[i] = t.TransformPoint(b.center + b.extents * sign);
    }
}

// Twelve outward-wound triangles of a box given by its world corners.
void AppendBox(const Vector3 c[8], std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Indices are offset by the vertices already present, so many colliders can append to the same
    // lists.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), c, c + 8);
    Vector3 mid{0};
    for (int i = 0; i < 8; ++i) mid += c[i] * 0.125f;
    // Each row goes around one face, so two triangles fan out from its first corner: {0,2,6,4},
    // the negative x face, gives (0,2,6) and (0,6,4).
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        for (int tri = 0; tri < 2; ++tri) {
            int a = f[0], b = f[1 + tri], d = f[2 + tri];
            const Vector3 n = glm::cross(c[b] - c[a], c[d] - c[a]);
            // A normal pointing toward the box's middle means inward winding, so two corners swap.
            // Testing the actual corners keeps this right under a mirroring transform too.
            if (glm::dot(n, (c[a] + c[b] + c[d]) / 3.0f - mid) < 0) std::swap(b, d);
            indices.insert(indices.end(), {base + a, base + b, base + d});
        }
    }
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    if (_world) _world->Remove(*this);
}

// Being a trigger decides whether the collider joins a body's shape or gets its own object, so a
// change needs a full rebuild.
void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

// The link set by the world comes first. Without one, as for a mesh or a collider not built yet,
// the nearest active body at or above the object is returned, or null.
RigidBody* Collider::AttachedRigidBody() const {
    if (_body) return _body;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (RigidBody* b = t->Object().GetComponent<RigidBody>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    Vector3 c[8];
    BoxCorners(GetTransform(), LocalBounds(), c);
    // Starts as a point at the first corner and grows over the rest. The result is axis-aligned,
    // so a unit cube turned 45 degrees about y measures about 1.41 along x and z.
    Bounds b{c[0], Vector3{0}};
    for (int i = 1; i < 8; ++i) b.Encapsulate(c[i]);
    return b;
}

void Collider::VisitFields(FieldVisitor& v) {
    v.Field("_isTrigger", _isTrigger);
    v.Field("_material", _material);
}

void Collider::Enabled() {
    _world = &GetScene().System<PhysicsWorld>();
    _world->Add(*this);
}

void Collider::Disabled() {
    if (_world) _world->Remove(*this);
}

// The flag is set even without a world, so a change made before the collider is first enabled is
// not lost.
void Collider::ShapeChanged() {
    _dirty = true;
    if (_world) _world->MarkDirty(*this);
}

// --- Box ---

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_center", _center);
    v.Field("_size", _size);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    // The absolute value keeps the half extents positive under mirrored scale: size 2 at scale -3
    // gives 3.
    const Vector3 half = glm::abs(_size * scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 c[8];
    BoxCorners(GetTransform(), LocalBounds(), c);
    AppendBox(c, vertices, indices);
}

// --- Sphere ---

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_center", _center);
    v.Field("_radius", _radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    const Vector3 s = glm::abs(scale);
    // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale
    // (1,3,2) becomes 1.5.
    return std::make_unique<btSphereShape>(_radius * std::max({s.x, s.y, s.z}));
}

// Rounded shapes enter the navigation bake as their boxes.
void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 c[8];
    BoxCorners(GetTransform(), LocalBounds(), c);
    AppendBox(c, vertices, indices);
}

// --- Capsule ---

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_center", _center);
    v.Field("_radius", _radius);
    v.Field("_height", _height);
    v.Field("_direction", _direction);
}

Bounds CapsuleCollider::LocalBounds() const {
    Vector3 e{_radius};
    // Never less than the radius, since a capsule shorter than its diameter is still a full
    // sphere.
    e[_direction] = std::max(_height * 0.5f, _radius);
    return {_center, e};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    const Vector3 s = glm::abs(scale);
    // The other two axes follow cyclically: direction 1 gives 2 and 0. The larger of their scales
    // sets the radius.
    const int a = _direction, b = (a + 1) % 3, c = (a + 2) % 3;
    const float radius = _radius * std::max(s[b], s[c]);
    // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 at scale 1 give 1.
    // Clamping at zero turns a too short capsule into a sphere.
    const float cylinder = std::max(0.0f, _height * s[a] - 2 * radius);
    switch (a) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 c[8];
    BoxCorners(GetTransform(), LocalBounds(), c);
    AppendBox(c, vertices, indices);
}

// --- Mesh ---

struct MeshCollider::MeshData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    // Holds raw pointers into the two vectors above, which must not be resized once it is filled.
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshCollider::~MeshCollider() = default;

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("_vertices", _vertices);
    // The temporary list is copied back after the visit, so values a visitor writes into it reach
    // _indices.
    std::vector<float> indices(_indices.begin(), _indices.end());
    v.Field("_indices", indices);
    _indices.assign(indices.begin(), indices.end());
}

// Bad data clears only the indices; the vertices stay and still give bounds, but MakeShape then
// returns null.
void MeshCollider::Validated() {
    bool valid = _indices.size() % 3 == 0;
    for (int i : _indices) valid = valid && i >= 0 && static_cast<size_t>(i) < _vertices.size();
    if (!valid) {
        Log::Error(
            fmt::format(
                "MeshCollider on '{}': the triangle indices do not fit its {} vertices; the mesh is dropped",
                Name(), _vertices.size()),
            this);
        _indices.clear();
    }
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // All checks run before the members are touched, so a throw leaves the previous mesh in place.
    if (indices.size() % 3 != 0) throw std::invalid_argument("Mesh index count must be a multiple of 3");
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            throw std::invalid_argument("Mesh index out of range");
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

Bounds MeshCollider::LocalBounds() const {
    if (_vertices.empty()) return {};
    Bounds b{_vertices.front(), Vector3{0}};
    for (const Vector3& v : _vertices) b.Encapsulate(v);
    return b;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    if (_indices.empty()) return nullptr;
    // Bullet reads the arrays in place, so they live as long as the shape that holds them.
    auto data = std::make_shared<MeshData>();
    // The scale is baked into copied vertices, sign included, so the shape itself needs no
    // scaling.
    data->vertices.reserve(_vertices.size());
    for (const Vector3& v : _vertices)
        data->vertices.emplace_back(v.x * scale.x, v.y * scale.y, v.z * scale.z);
    data->indices = _indices;
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(data->vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    // A btVector3 stores a fourth component, so the step is its full size, not three floats.
    mesh.m_vertexStride = sizeof(btVector3);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    data->array = std::make_unique<btTriangleIndexVertexArray>();
    data->array->addIndexedMesh(mesh, PHY_INTEGER);
    // The constructor builds the bounding tree from the arrays, so they have to be complete by
    // now.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    _data = std::move(data);
    return shape;
}

// World-space copies are appended and indices shifted: with 8 vertices already in the list, index
// 2 becomes 10.
void MeshCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const int base = static_cast<int>(vertices.size());
    const Transform& t = GetTransform();
    for (const Vector3& v : _vertices) vertices.push_back(t.TransformPoint(v));
    for (int i : _indices) indices.push_back(base + i);
}

}  // namespace Engine

namespace Engine {

// Looked up at each call through the other collider; null when that one has no body.
RigidBody* Collision::Body() const {
    return _other->AttachedRigidBody();
}
SceneObject& Collision::Object() const {
    return _other->Object();
}

}  // namespace Engine
