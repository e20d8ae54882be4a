#pragma once
// Scene: owns every scene object it holds (in creation order), its root order, and the
// per-scene engine systems (physics world, navigation crowd, ...), which are made anew with
// every scene load.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeSlot.h"

namespace Engine {

class Runtime;

// A per-scene engine service, called by the runtime in its slots of the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the PhysicsStep hooks of one fixed step: step the world, send the contact hooks.
    virtual void FixedStep(float) {}
    // After the frame's fixed steps, whether any ran, before FirstFrame and Frame: what the
    // frame's hooks read of the simulation is set here (the physics world's interpolated poses).
    // `stepFraction` (0..1) is what the runtime's accumulator holds after the frame's steps, over
    // the fixed step: how far the clock stands past the last step. Systems keep no clock of their own.
    virtual void FixedStepsDone(float /*stepFraction*/) {}
    // After the routines of the frame, with the scaled frame time: navigation agents move and
    // write their transforms (nothing of physics runs here).
    virtual void AgentsStep(float) {}
    // Before the scene's objects are destroyed at unload.
    virtual void Unloading() {}
    // Order among systems in the same slot (lower first).
    virtual int Order() const { return 0; }
};

class Scene {
public:
    Scene(Runtime* runtime, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return _buildIndex; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _live; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Clones an object and its subtree, components and authored fields included; references
    // into the cloned subtree are pointed at the copies.
    SceneObject& Instantiate(SceneObject& original, Transform* parent = nullptr);
    SceneObject& Instantiate(SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);

    // Destruction happens at the end of the frame (or at once outside a frame's hooks).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);

    // Moves a root object (and its subtree) into the runtime's persistent scene.
    void KeepAcrossLoads(SceneObject& object);

    const std::vector<Transform*>& Roots() const { return _roots; }
    std::vector<SceneObject*> Objects() const;
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // The scene's system of type T, made on first use.
    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;
    // The systems in Order(), those of one order in the order they were made.
    std::vector<SceneSystem*> Systems() const;

    Runtime* GetRuntime() const { return _runtime; }

    // Scene order: roots in order, depth first, components in the order they were added.
    void ForEachComponent(const std::function<void(Component&)>& f, bool includeInactive = false) const;
    // Bumped on every change that alters which components run, or their order.
    uint64_t StructureVersion() const { return _structureVersion; }
    void BumpStructure();

    // Brings an assembled scene to life: Created and Enabled for every active component.
    void BringToLife();
    // Sends Disabled and Destroyed to everything and frees it.
    void Unload();
    // Destroys what was asked for during the frame.
    void FlushDestroyed();

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    friend class Runtime;

    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void RemoveRoot(Transform& t);
    void AddRoot(Transform& t);
    void Activate(SceneObject& object);    // subtree became active in hierarchy
    void Deactivate(SceneObject& object);  // subtree became inactive
    void ComponentAdded(Component& c);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);

    Runtime* _runtime;
    int _buildIndex;
    std::string _name;
    bool _live = false;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
    std::vector<SceneObject*> _pendingObjects;
    std::vector<Component*> _pendingComponents;
    std::map<std::type_index, std::unique_ptr<SceneSystem>> _systems;
    std::vector<SceneSystem*> _systemOrder;  // as Systems() gives them
    // The systems found so far, by their type's slot, so that a lookup compares no type names.
    mutable std::vector<SceneSystem*> _systemSlots;
    void DropSystems();
    uint64_t _structureVersion = 0;
};

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    T* found = nullptr;
    ForEachComponent(
        [&](Component& c) {
            if (!found) found = dynamic_cast<T*>(&c);
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    ForEachComponent(
        [&](Component& c) {
            if (T* t = dynamic_cast<T*>(&c)) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T& Scene::System() {
    if (T* found = FindSystem<T>()) return *found;
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    _systems.emplace(typeid(T), std::move(system));
    // Kept in Order(), those of one order as they came.
    const int order = ref.Order();
    _systemOrder.insert(std::upper_bound(_systemOrder.begin(), _systemOrder.end(), order,
                                         [](int o, const SceneSystem* s) { return o < s->Order(); }),
                        &ref);
    return ref;
}

template <class T>
T* Scene::FindSystem() const {
    const std::size_t slot = TypeSlot<SceneSystem>::Of<T>();
    if (slot < _systemSlots.size() && _systemSlots[slot]) return static_cast<T*>(_systemSlots[slot]);
    auto it = _systems.find(typeid(T));
    if (it == _systems.end()) return nullptr;
    if (slot >= _systemSlots.size()) _systemSlots.resize(slot + 1, nullptr);
    _systemSlots[slot] = it->second.get();
    return static_cast<T*>(it->second.get());
}

// Builder functions by build index. A builder creates objects, adds components, sets their
// authored fields and wires references; the engine then brings the scene to life.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool Has(int buildIndex);
    static const Builder& Get(int buildIndex);
    static const std::string& NameOf(int buildIndex);
};

}  // namespace Engine
