/*
 * Stores a node's components and finds them by type, on the node itself, down its subtree or up
 * through its parents. AddComponent builds a component, registers how to make its type again for
 * cloning, and hands it to Attach, which passes it to the scene for its hooks. The lookups use
 * dynamic_cast, so a base class or interface works as T. The private state is shared with Scene,
 * which sets the pending flag directly and frees the objects.
 */
#pragma once
// SceneObject: a named node of the scene with a transform, a layer, an own active flag and a
// list of components in the order they were added.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

class Component;
class Scene;
class Collider;
struct Collision;

namespace detail {
// Makes a component of one type: how cloning copies a component it only knows by its type.
using ComponentMaker = std::unique_ptr<Component> (*)();
void RegisterComponentMaker(std::type_index type, ComponentMaker maker);
ComponentMaker FindComponentMaker(std::type_index type);
}  // namespace detail

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    bool ActiveSelf() const { return _activeSelf; }
    // False if the object or an ancestor has its own flag off.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // This is the live list: adding or removing components can invalidate iterators, so walk it by
    // index if hooks can run meanwhile.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Contact hooks, delivered to every enabled component of an active object.
    void SendTriggerEnter(Collider& other);
    void SendCollisionEnter(const Collision& collision);
    void SendCollisionStay(const Collision& collision);

    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class Scene;
    friend class Component;
    friend class Runtime;

    Component& Attach(std::unique_ptr<Component> component, std::type_index type);

    Scene* _scene;
    std::string _name;
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    // Set before the object is freed; Scene::Find skips such objects and a second Destroy returns
    // early.
    bool _destroyPending = false;
    bool _everActive = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace Engine

// The member templates below need the whole Component.
#include "engine/core/Component.h"

namespace Engine {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    // Registration happens once per T, on its first AddComponent. A type without a default
    // constructor still attaches, but Scene::Instantiate throws when it has no maker for one.
    if constexpr (std::is_default_constructible_v<T>) {
        static const bool registered =
            (detail::RegisterComponentMaker(
                 typeid(T), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }),
             true);
        (void)registered;
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // In a live scene with the object active, Created runs inside Attach, and Enabled too if it is
    // due, so values set on the returned reference come after them.
    return static_cast<T&>(Attach(std::move(component), typeid(T)));
}

template <class T>
T* SceneObject::GetComponent() const {
    // The first match in adding order wins; components no longer alive are passed over.
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // With includeInactive false, an inactive object ends the search for its whole branch. The
    // object itself is tried first, then its children, depth first.
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
        if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    // Own matches come first, then each child's subtree in order, so parents precede children.
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform.Children())
        for (T* t : child->Object().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    // Starts at the object itself and climbs to the root; active flags play no part.
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* c = t->Object().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace Engine
