/*
 * Works out whether an object is active, passes activation changes on to its scene, attaches
 * components and delivers contact hooks to them. Attach and SetActive only change state here; the
 * Created, Enabled and Disabled hooks are sent by Scene's ComponentAdded, Activate and Deactivate.
 * The Send methods share DeliverContact, which filters the receivers.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() {
    // Components go first, in reverse order of adding, while the object is still whole.
    while (!_components.empty()) _components.pop_back();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Object()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    _scene->BumpStructure();
    const bool now = ActiveInHierarchy();
    // Under an inactive parent the flag changes without any hooks, and before the scene is live
    // BringToLife takes care of them.
    if (was == now || !_scene->IsLoaded()) return;
    if (now)
        _scene->Activate(*this);
    else
        _scene->Deactivate(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, std::type_index) {
    Component& c = *component;
    // Owner and list entry must be in place before ComponentAdded, as it reads Object() and may
    // run hooks at once.
    c._object = this;
    _components.push_back(std::move(component));
    _scene->ComponentAdded(c);
    return c;
}

namespace {
template <class F>
void DeliverContact(SceneObject& object, const char* hook, F&& call) {
    if (!object.ActiveInHierarchy()) return;
    // A hook may add components: walk by index over the ones present now.
    const auto& list = object.Components();
    const size_t count = list.size();
    // The second test guards against a hook that removes components and shortens the list.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->IsAlive() || !c->IsEnabled() || !c->WasCreated()) continue;
        Runtime::Guard(hook, *c, [&] { call(*c); });
    }
}
}  // namespace

void SceneObject::SendTriggerEnter(Collider& other) {
    DeliverContact(*this, "TriggerEnter", [&](Component& c) { c.TriggerEnter(other); });
}

void SceneObject::SendCollisionEnter(const Collision& collision) {
    DeliverContact(*this, "CollisionEnter", [&](Component& c) { c.CollisionEnter(collision); });
}

void SceneObject::SendCollisionStay(const Collision& collision) {
    DeliverContact(*this, "CollisionStay", [&](Component& c) { c.CollisionStay(collision); });
}

}  // namespace Engine
