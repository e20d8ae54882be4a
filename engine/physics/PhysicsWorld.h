#pragma once
// PhysicsWorld: the scene's rigid-body world over Bullet, made anew with every scene. Each fixed
// step (after the PhysicsStep hooks) it pushes moved transforms and queued forces into the bodies,
// steps once by the fixed step, writes the bodies' poses back to their transforms and then sends
// the contact hooks: TriggerEnter once per entry into a trigger, CollisionEnter on the first step
// a pair touches and CollisionStay on the later ones. Bodies that do not interpolate show the pose
// of the last step; bodies that interpolate are blended between the last two steps by the
// runtime's leftover after the frame's fixed steps (FixedStepsDone, before FirstFrame and Frame),
// so every frame hook and rendering sees the blended pose.
//
//     auto& world = scene.System<PhysicsWorld>();
//     world.IgnoreLayerCollision(8, 9);
//     RaycastHit hit;
//     if (world.Raycast(origin, Vectors::Down, hit, 10.0f)) ...

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btVector3;

namespace Engine {

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* Body() const { return collider ? collider->AttachedRigidBody() : nullptr; }
};

enum class QueryTriggerInteraction { Ignore = 0, Collide = 1 };

class PhysicsWorld final : public SceneSystem {
public:
    static constexpr int AllLayers = -1;
    // Layers are the scene objects' layers, 0..31.
    static constexpr int LayerCount = 32;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    // Keeps two layers apart (or lets them meet again); out-of-range layers are ignored with a warning.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Closest hit along a ray. Trigger colliders are skipped unless asked for.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Math::Infinity,
                 int layerMask = AllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Math::Infinity,
                 int layerMask = AllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    // A sphere swept along a ray; the first collider it meets.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                    float maxDistance = Math::Infinity, int layerMask = AllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders that overlap the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Builds what was added or changed since the last step (the step does this itself).
    void Flush();

    void FixedStep(float dt) override;
    // Writes interpolated poses for the frame, so that its Frame hooks see where bodies are shown.
    void FixedStepsDone(float stepFraction) override;
    void Unloading() override;
    int Order() const override { return -10; }

    // For benchmarks and diagnostics.
    btDiscreteDynamicsWorld& BulletWorld();
    int StepCount() const { return _stepCount; }

    // Registration, called by bodies and colliders.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkDirty(Collider& collider);
    void MarkDirty(RigidBody& body);

    // Whether two layers meet under the world's matrix.
    bool LayersMeet(int layerA, int layerB) const;
    // The collider behind a Bullet object and child shape index (nullptr for none).
    static Collider* ColliderAt(const btCollisionObject* object, int childIndex);
    // The world a Bullet object's body or collider belongs to (nullptr for none).
    static PhysicsWorld* OwnerOf(const btCollisionObject* object);
    // The broadphase rule: layers meet, not two static objects, not parts of one body.
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    struct Impl;  // the Bullet world and the pair bookkeeping (BulletWorld.h)

    // Registration and the step (PhysicsWorld.cpp).
    void DetachFromBody(Collider& collider);
    void PushBodies(float dt);
    static void FollowMovedTransform(RigidBody& body);
    static void ApplyMove(RigidBody& body, float dt);
    static void ApplyForces(RigidBody& body, float dt);
    void PlaceStandalone(Collider& collider);
    void PullBodies();

    // Bullet objects from colliders and bodies (BodyBuilding.cpp).
    void BuildCollider(Collider& collider);
    void TearDownCollider(Collider& collider);
    void BuildStandalone(Collider& collider, RigidBody* body);
    void BuildBody(RigidBody& body);
    static btCollisionShape* BodyShape(RigidBody& body);
    static void CreateBulletBody(RigidBody& body, float mass, btCollisionShape* shape,
                                 const btVector3& inertia);
    static void ApplyBodySettings(RigidBody& body);
    void AddBodyToWorld(RigidBody& body);

    // Friction of contacts that started or stopped sliding (MaterialCombining.cpp).
    void UpdateFriction();

    // Contact and trigger hooks after the step (ContactReporting.cpp).
    void SendContacts();
    size_t GatherTouching();
    size_t MergeCompoundPairs(size_t count);
    void DeliverContact(size_t index, bool stay);
    void SendTriggers();
    void GatherTriggerOverlaps();

    Scene& _scene;
    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, -9.81f, 0};
    uint32_t _layerMasks[LayerCount];
    std::vector<RigidBody*> _bodies;
    std::vector<Collider*> _colliders;
    uint64_t _nextId = 1;
    bool _dirty = false;
    int _stepCount = 0;
};

// The active scene's physics world, for code that has no scene at hand.
class Physics {
public:
    static PhysicsWorld& World();
    static Vector3 Gravity() { return World().Gravity(); }
    static void SetGravity(Vector3 g) { World().SetGravity(g); }
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        World().IgnoreLayerCollision(a, b, ignore);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Math::Infinity, int layerMask = PhysicsWorld::AllLayers) {
        return World().Raycast(origin, direction, hit, maxDistance, layerMask);
    }
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Math::Infinity, int layerMask = PhysicsWorld::AllLayers) {
        return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask);
    }
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                int layerMask = PhysicsWorld::AllLayers) {
        return World().OverlapSphere(center, radius, layerMask);
    }
};

}  // namespace Engine
