#pragma once
// Transform: position, rotation and scale relative to the parent, and the hierarchy.
// World values are derived on demand from the chain of parents.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine {

class SceneObject;

enum class Space { World, Self };

class Transform final : public Object {
public:
    explicit Transform(SceneObject& owner);

    SceneObject& Object() const { return _owner; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    Vector3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Math::Euler(degrees)); }
    // World scale as far as it can be told without shear.
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vectors::Forward; }
    Vector3 Up() const { return Rotation() * Vectors::Up; }
    Vector3 Right() const { return Rotation() * Vectors::Right; }
    // Turns +z to look along direction (a zero direction changes nothing).
    void SetForward(Vector3 direction);

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vectors::Up);
    void LookAt(const Transform& target, Vector3 worldUp = Vectors::Up) {
        LookAt(target.Position(), worldUp);
    }

    Transform* Parent() const { return _parent; }
    Transform& Root();
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(std::string_view childName) const;

    // Bumped whenever this transform or an ancestor changes; renderers and bodies watch it.
    uint64_t Version() const;

private:
    friend class SceneObject;
    friend class Scene;
    void Touch() { ++_version; }

    SceneObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    uint64_t _version = 0;
};

}  // namespace Engine
