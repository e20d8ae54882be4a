/*
 * Changes one axis of a position or scale by reading the whole vector, replacing that component
 * and writing it back. The public methods only choose the axis index, 0 to 2 for x to z, and pass
 * it to two file-local helpers.
 */
#include "toolkit/extensions/TransformExtensions.h"

namespace Orlemby::Extensions {

namespace {
Engine::Transform& SetPosition(Engine::Transform& t, int axis, float value, bool local) {
    Engine::Vector3 p = local ? t.LocalPosition() : t.Position();
    p[axis] = value;
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
    return t;
}

Engine::Transform& SetScale(Engine::Transform& t, int axis, float value, bool local) {
    // Stays null for a local change and for a transform without a parent; both write the local
    // scale directly.
    Engine::Transform* parent = local ? nullptr : t.Parent();
    // Must come before the scale is read. Under an unrotated parent of scale 2, a world x of 6 is
    // set while detached and becomes a local 3 on return.
    if (parent) t.SetParent(nullptr, true);
    Engine::Vector3 s = t.LocalScale();
    s[axis] = value;
    t.SetLocalScale(s);
    if (parent) t.SetParent(parent, true);
    return t;
}
}  // namespace

Engine::Transform& TransformExtensions::SetPositionX(Engine::Transform& t, float v, bool local) {
    return SetPosition(t, 0, v, local);
}
Engine::Transform& TransformExtensions::SetPositionY(Engine::Transform& t, float v, bool local) {
    return SetPosition(t, 1, v, local);
}
Engine::Transform& TransformExtensions::SetPositionZ(Engine::Transform& t, float v, bool local) {
    return SetPosition(t, 2, v, local);
}
Engine::Transform& TransformExtensions::SetScaleX(Engine::Transform& t, float v, bool local) {
    return SetScale(t, 0, v, local);
}
Engine::Transform& TransformExtensions::SetScaleY(Engine::Transform& t, float v, bool local) {
    return SetScale(t, 1, v, local);
}
Engine::Transform& TransformExtensions::SetScaleZ(Engine::Transform& t, float v, bool local) {
    return SetScale(t, 2, v, local);
}

}  // namespace Orlemby::Extensions
