/*
 * Keeps a pose relative to the parent and works out world values on each call by walking up the
 * _parent chain, with no cached world matrix. World setters convert their argument into the
 * parent's frame and end in the local setters, whose Touch raises _version for those who compare
 * Version. SetParent moves a transform between child lists and the scene's roots, then tells the
 * scene about the new structure and any change of active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

Transform::Transform(SceneObject& owner) : _owner(owner) {
    ShareLifeWith(owner);
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    // Rotate multiplies onto the stored value again and again, so normalizing here stops rounding
    // errors from building up in its length.
    _localRotation = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    Touch();
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}
void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}
void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(Vector3 direction) {
    // A direction shorter than about 1e-6 has no usable heading, so the rotation stays as it is.
    if (Math::SqrMagnitude(direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, Vectors::Up));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    // The rightmost factor acts first: scale, then rotation, then translation, the same order as
    // TransformPoint.
    Matrix4x4 local = glm::translate(Matrix4x4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}
Matrix4x4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // With scale 2, no rotation and position (1,0,0), the point (1,0,0) becomes (3,0,0) in the
    // parent's space, and the parent carries it on.
    const Vector3 local = _localRotation * (_localScale * p) + _localPosition;
    return _parent ? _parent->TransformPoint(local) : local;
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse: the ancestors first, then this translation, rotation and
    // scale.
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // An axis scaled to 0 has lost its coordinate, so 0 is returned for it instead of dividing by
    // zero.
    return {_localScale.x != 0 ? unrotated.x / _localScale.x : 0.0f,
            _localScale.y != 0 ? unrotated.y / _localScale.y : 0.0f,
            _localScale.z != 0 ? unrotated.z / _localScale.z : 0.0f};
}
Vector3 Transform::TransformVector(Vector3 v) const {
    const Vector3 local = _localRotation * (_localScale * v);
    return _parent ? _parent->TransformVector(local) : local;
}
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformVector(v) : v;
    const Vector3 unrotated = glm::inverse(_localRotation) * inParent;
    return {_localScale.x != 0 ? unrotated.x / _localScale.x : 0.0f,
            _localScale.y != 0 ? unrotated.y / _localScale.y : 0.0f,
            _localScale.z != 0 ? unrotated.z / _localScale.z : 0.0f};
}

void Transform::Translate(Vector3 t, Space relativeTo) {
    // TransformDirection applies rotation only, so a Self move covers the length of t in world
    // units whatever the scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(t) : t));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion r = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about world axes.
        SetLocalRotation(_localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * Math::AngleAxis(degrees, axis));
    } else {
        SetRotation(Math::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion q = Math::AngleAxis(degrees, axis);
    // The offset from the pivot is turned: 90 degrees about +y around the origin takes (1,0,0) to
    // (0,0,-1). The rotation then gets the same turn.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 d = worldPosition - Position();
    if (Math::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Math::LookRotation(d, worldUp));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Checked before anything is changed, so a throw leaves the hierarchy as it was. A cycle would
    // keep Root, Version and the world getters from ever ending.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw std::invalid_argument(
            "Transform::SetParent: a transform cannot be parented to its own descendant");
    Scene& scene = _owner.GetScene();
    // The active state and world pose depend on _parent, so they are read before the old link is
    // cut.
    const bool wasActive = _owner.ActiveInHierarchy();
    const Vector3 p = Position();
    const Quaternion r = Rotation();
    const Vector3 s = LossyScale();
    if (_parent) {
        std::erase(_parent->_children, this);
    } else {
        scene.RemoveRoot(*this);
    }
    _parent = parent;
    if (_parent) {
        _parent->_children.push_back(this);
    } else {
        scene.AddRoot(*this);
    }
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        // Scale is divided per axis: world scale 6 under a parent of 2 becomes local 3. An axis
        // where the parent's scale is 0 keeps the world number as its local scale.
        const Vector3 ps = _parent ? _parent->LossyScale() : Vector3(1);
        _localScale = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                       ps.z != 0 ? s.z / ps.z : s.z};
    }
    // _localScale was written directly, and with worldPositionStays false no setter ran at all, so
    // the change is marked here.
    Touch();
    scene.BumpStructure();
    const bool isActive = _owner.ActiveInHierarchy();
    // Runs after relinking, and only if the move flipped the active state, for example from an
    // active parent to an inactive one.
    if (wasActive != isActive && scene.IsLoaded()) {
        if (isActive) {
            scene.Activate(_owner);
        } else {
            scene.Deactivate(_owner);
        }
    }
}

int Transform::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _owner.GetScene().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    // Looks at direct children only and returns the first match, so a later sibling of the same
    // name is not found.
    for (Transform* c : _children)
        if (c->_owner.Name() == childName) return c;
    return nullptr;
}

uint64_t Transform::Version() const {
    uint64_t v = _version;
    // While the chain stays the same, a Touch on it raises the sum: own 3 and parent 5 give 8, and
    // moving the parent gives 9.
    for (const Transform* t = _parent; t; t = t->_parent) v += t->_version;
    return v;
}

}  // namespace Engine
