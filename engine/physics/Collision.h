#pragma once
// What a contact hook receives: the other collider, the contact points with normals that point
// toward the receiving body (away from the other one), the relative velocity and the impulse.

#include <vector>

#include "engine/math/Types.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vector3 point{0};
    // Unit normal pointing toward the receiving body: a body standing on flat ground sees (0, 1, 0).
    Vector3 normal{0, 1, 0};
    // Negative while the surfaces overlap.
    float separation = 0;
};

struct Collision {
public:
    Collision(Collider& other, std::vector<ContactPoint> contacts, Vector3 relativeVelocity = Vector3{0},
              Vector3 impulse = Vector3{0})
        : _other(&other),
          _contacts(std::move(contacts)),
          _relativeVelocity(relativeVelocity),
          _impulse(impulse) {}

    // The collider touched.
    Collider& GetCollider() const { return *_other; }
    // The other collider's body, or nullptr for a static collider.
    RigidBody* Body() const;
    SceneObject& Object() const;
    const std::vector<ContactPoint>& Contacts() const { return _contacts; }
    int ContactCount() const { return static_cast<int>(_contacts.size()); }
    const ContactPoint& GetContact(int index) const { return _contacts.at(static_cast<size_t>(index)); }
    // The receiving body's velocity minus the other's, at the step.
    Vector3 RelativeVelocity() const { return _relativeVelocity; }
    // Total impulse the solver applied to the receiving body over the step.
    Vector3 Impulse() const { return _impulse; }

private:
    friend class PhysicsWorld;
    struct EmptyTag {};
    static EmptyTag Empty() { return {}; }
    explicit Collision(EmptyTag) : _other(nullptr), _relativeVelocity(0), _impulse(0) {}

    Collider* _other;
    std::vector<ContactPoint> _contacts;
    Vector3 _relativeVelocity;
    Vector3 _impulse;
};

}  // namespace Engine
