/*
 * Builds, clones, moves and destroys a scene's objects and sends their components Created,
 * Enabled, Disabled and Destroyed. None of these goes out until BringToLife sets _live; afterwards
 * Activate, Deactivate and ComponentAdded send them, and _created and _enabledSent record what a
 * component has had. During a frame Destroy only marks and queues, and FlushDestroyed does the
 * work later through DestroyNow and DestroyComponentNow. Hooks can change the scene while it is
 * being walked, so many loops go by index and hold LifeTokens. The component makers and scene
 * builders are kept in process-wide tables.
 */
#include "engine/core/Scene.h"

#include <fmt/format.h>
#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace detail {
namespace {
// Process-wide, as types are: filled as types are first added, on whichever thread adds them.
struct MakerTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, ComponentMaker> makers;
};
MakerTable& Makers() {
    static MakerTable table;
    return table;
}
}  // namespace
// emplace keeps the first maker stored for a type; registering the type again changes nothing.
void RegisterComponentMaker(std::type_index type, ComponentMaker maker) {
    MakerTable& t = Makers();
    const std::lock_guard lock(t.mutex);
    t.makers.emplace(type, maker);
}
ComponentMaker FindComponentMaker(std::type_index type) {
    MakerTable& t = Makers();
    const std::lock_guard lock(t.mutex);
    auto it = t.makers.find(type);
    return it == t.makers.end() ? nullptr : it->second;
}
}  // namespace detail

namespace {
// Depth-first list of a subtree, the root first.
void Collect(SceneObject& object, std::vector<SceneObject*>& out) {
    // Parents come before their children. Instantiate needs this to find a parent's copy already
    // made, and DestroyNow walks the list backwards.
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) Collect(child->Object(), out);
}
}  // namespace

Scene::Scene(Runtime* runtime, int buildIndex, std::string name)
    : _runtime(runtime), _buildIndex(buildIndex), _name(std::move(name)) {}

void Scene::BumpStructure() {
    ++_structureVersion;
    if (_runtime) _runtime->StructureChanged();
}

Scene::~Scene() {
    if (_live) Unload();
    _objects.clear();
    DropSystems();
}

void Scene::DropSystems() {
    // No lookup finds a system being destroyed, nor keeps one a destructor looked up meanwhile.
    _systemSlots.clear();
    _systems.clear();
    _systemSlots.clear();
}

// The object starts as a root, then moves under the parent with its local pose kept, not its world
// pose.
SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    _objects.push_back(std::move(object));
    _roots.push_back(&ref.GetTransform());
    BumpStructure();
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

std::vector<SceneObject*> Scene::Objects() const {
    std::vector<SceneObject*> out;
    out.reserve(_objects.size());
    for (const auto& o : _objects) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects)
        if (o->Name() == name && o->ActiveInHierarchy() && !o->_destroyPending) return o.get();
    return nullptr;
}

namespace {
void VisitComponents(const SceneObject& object, const std::function<void(Component&)>& f,
                     bool includeInactive) {
    // ActiveSelf is enough here: returning also skips the children, so an object is reached only
    // when all its ancestors passed the same test.
    if (!includeInactive && !object.ActiveSelf()) return;
    const auto& list = object.Components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->IsAlive()) f(*list[i]);
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) VisitComponents(children[i]->Object(), f, includeInactive);
}
}  // namespace

void Scene::ForEachComponent(const std::function<void(Component&)>& f, bool includeInactive) const {
    for (size_t i = 0; i < _roots.size(); ++i) VisitComponents(_roots[i]->Object(), f, includeInactive);
}

std::vector<SceneSystem*> Scene::Systems() const {
    return _systemOrder;
}

// Works in two passes: first every object and component is made and entered in the map, then
// fields are copied with references remapped. A single pass would miss references to parts not yet
// made.
SceneObject& Scene::Instantiate(SceneObject& original, Transform* parent) {
    std::vector<SceneObject*> sources;
    Collect(original, sources);

    // Build the copies quietly, wire their fields, then bring the copy to life in one go.
    const bool wasLive = _live;
    // While _live is false ComponentAdded and Activate return before sending hooks, so no copy
    // gets Created with its fields still unset.
    _live = false;
    std::unordered_map<Object*, Object*> map;
    std::vector<SceneObject*> copies;
    std::vector<std::pair<Component*, Component*>> componentPairs;
    try {
        for (SceneObject* source : sources) {
            Transform* copyParent = nullptr;
            if (source != &original)
                copyParent = &static_cast<SceneObject*>(map.at(&source->GetTransform().Parent()->Object()))
                                  ->GetTransform();
            // Cloning "Door" with a child "Knob" gives "Door(Clone)" with a child "Knob".
            SceneObject& copy =
                CreateObject(source == &original ? source->Name() + "(Clone)" : source->Name(), copyParent);
            copy._tag = source->_tag;
            copy._layer = source->_layer;
            copy._activeSelf = source->_activeSelf;
            Transform& t = copy.GetTransform();
            const Transform& s = source->GetTransform();
            t._localPosition = s._localPosition;
            t._localRotation = s._localRotation;
            t._localScale = s._localScale;
            map[source] = &copy;
            map[&source->GetTransform()] = &copy.GetTransform();
            copies.push_back(&copy);
            for (const auto& c : source->Components()) {
                if (!c->IsAlive()) continue;
                const Component& original = *c;
                // Applied to a polymorphic reference, typeid gives the derived type, the key its
                // maker is stored under.
                const std::type_info& type = typeid(original);
                auto maker = detail::FindComponentMaker(type);
                if (!maker)
                    throw std::logic_error(
                        fmt::format("Can't clone component {} of '{}': it has no default constructor",
                                    TypeNameOf(type), source->Name()));
                Component& made = copy.Attach(maker(), type);
                // Set before activation, so the copy of a disabled component gets Created but not
                // Enabled.
                made._enabled = c->_enabled;
                map[c.get()] = &made;
                componentPairs.emplace_back(c.get(), &made);
            }
        }
        // Null, or a reference to something outside the cloned subtree, is not in the map and is
        // kept as it is.
        auto remap = [&](Object* o) -> Object* {
            auto it = map.find(o);
            return it == map.end() ? o : it->second;
        };
        // Each copy is validated right after its own fields are set, so a Validated hook can meet
        // later copies whose fields are not yet copied.
        for (auto& [source, copy] : componentPairs) {
            Fields::Copy(*source, *copy, remap);
            copy->Validated();
        }
    } catch (...) {
        _live = wasLive;
        // The first copy is the top of the new subtree, so the copies under it go too. They never
        // had Created, so no Destroyed is sent.
        if (!copies.empty()) DestroyNow(*copies.front());
        throw;
    }
    _live = wasLive;
    SceneObject& root = *copies.front();
    if (parent) root.GetTransform().SetParent(parent, false);
    if (_live && root.ActiveInHierarchy()) Activate(root);
    return root;
}

SceneObject& Scene::Instantiate(SceneObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    const bool wasLive = _live;
    // The inner call restores _live to false, so hooks wait until the pose is set and Created
    // already sees the final position.
    _live = false;
    SceneObject* copy = nullptr;
    try {
        copy = &Instantiate(original, parent);
    } catch (...) {
        _live = wasLive;
        throw;
    }
    _live = wasLive;
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    if (_live && copy->ActiveInHierarchy()) Activate(*copy);
    return *copy;
}

// During a frame the whole subtree is marked but only its top is queued; a second call for any
// object in it does nothing. Outside a frame the object is gone on return.
void Scene::Destroy(SceneObject& object) {
    if (object._destroyPending) return;
    if (_runtime && _runtime->InFrame()) {
        std::vector<SceneObject*> subtree;
        Collect(object, subtree);
        for (SceneObject* o : subtree) o->_destroyPending = true;
        _pendingObjects.push_back(&object);
        return;
    }
    DestroyNow(object);
}

void Scene::Destroy(Component& component) {
    if (component._destroyPending) return;
    if (_runtime && _runtime->InFrame()) {
        component._destroyPending = true;
        _pendingComponents.push_back(&component);
        return;
    }
    DestroyComponentNow(component);
}

void Scene::DestroyImmediate(SceneObject& object) {
    DestroyNow(object);
}

void Scene::FlushDestroyed() {
    // Destroyed hooks may ask for more destruction; carry that out too, within reason.
    for (int round = 0; round < 16 && (!_pendingComponents.empty() || !_pendingObjects.empty()); ++round) {
        // Swapping in an empty list lets hooks queue more without touching the list being walked.
        // Those wait for the next round, and what is left after 16 rounds stays queued for the
        // next call.
        auto components = std::exchange(_pendingComponents, {});
        auto objects = std::exchange(_pendingObjects, {});
        std::vector<std::shared_ptr<LifeToken>> lives;
        // Tokens are taken before any hook runs, as one component's hook may destroy another in
        // the list.
        for (Component* c : components) lives.push_back(c->Life());
        for (size_t i = 0; i < components.size(); ++i)
            if (lives[i]->alive) DestroyComponentNow(*components[i]);
        lives.clear();
        for (SceneObject* o : objects) lives.push_back(o->Life());
        for (size_t i = 0; i < objects.size(); ++i)
            if (lives[i]->alive) DestroyNow(*objects[i]);
    }
}

void Scene::KeepAcrossLoads(SceneObject& object) {
    if (!_runtime) return;
    Scene& target = _runtime->PersistentScene();
    if (&target == this) return;
    if (object.GetTransform().Parent()) object.GetTransform().SetParent(nullptr, true);
    std::vector<SceneObject*> subtree;
    Collect(object, subtree);
    RemoveRoot(object.GetTransform());
    for (SceneObject* o : subtree) {
        auto it = std::find_if(_objects.begin(), _objects.end(), [o](auto& p) { return p.get() == o; });
        if (it == _objects.end()) continue;
        o->_scene = &target;
        // Moving the unique_ptr leaves the object at its address, so existing pointers to it still
        // hold.
        target._objects.push_back(std::move(*it));
        _objects.erase(it);
    }
    target.AddRoot(object.GetTransform());
    BumpStructure();
    target.BumpStructure();
}

void Scene::BringToLife() {
    if (_live) return;
    _live = true;
    // A root added by a hook is reached too; _created and _enabledSent keep its components from
    // getting the same hooks twice.
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i]->Object().ActiveSelf()) Activate(_roots[i]->Object());
    BumpStructure();
}

void Scene::Unload() {
    if (!_live && _objects.empty()) return;
    for (SceneSystem* s : Systems()) s->Unloading();
    // Components are listed before their hooks run, those on inactive objects included. Every
    // Disabled then goes out before the first Destroyed.
    std::vector<Component*> all;
    ForEachComponent([&](Component& c) { all.push_back(&c); }, true);
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (Component* c : all) lives.push_back(c->Life());
    for (size_t i = 0; i < all.size(); ++i) {
        Component& c = *all[i];
        if (!lives[i]->alive || !c._enabledSent) continue;
        c._enabledSent = false;
        Runtime::Guard("Disabled", c, [&] { c.Disabled(); });
    }
    for (size_t i = 0; i < all.size(); ++i) {
        Component& c = *all[i];
        if (!lives[i]->alive) continue;
        if (_runtime) _runtime->Routines().StopOwnedBy(c);
        if (c._created) Runtime::Guard("Destroyed", c, [&] { c.Destroyed(); });
    }
    _live = false;
    _pendingObjects.clear();
    _pendingComponents.clear();
    _roots.clear();
    // Objects made by the hooks above go too.
    while (!_objects.empty()) {
        // Freed from a local vector, so a destructor that creates an object adds to _objects, not
        // to the vector being cleared; the loop then takes another round.
        auto objects = std::move(_objects);
        _objects.clear();
        objects.clear();
    }
    _systemOrder.clear();
    DropSystems();
    BumpStructure();
}

void Scene::RemoveRoot(Transform& t) {
    auto it = std::find(_roots.begin(), _roots.end(), &t);
    if (it != _roots.end()) _roots.erase(it);
}

void Scene::AddRoot(Transform& t) {
    if (std::find(_roots.begin(), _roots.end(), &t) == _roots.end()) _roots.push_back(&t);
}

// Goes component by component, then down into the children: with A and B on one object the order
// is A Created, A Enabled, B Created, B Enabled. A component activated again later gets Enabled
// alone.
void Scene::Activate(SceneObject& object) {
    if (!_live || !object.ActiveInHierarchy()) return;
    object._everActive = true;
    BumpStructure();
    const auto& list = object._components;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->IsAlive() || c->_destroyPending) continue;
        auto life = c->Life();
        if (!c->_created) {
            // Set before the hook runs, so a hook that leads back here does not get Created sent
            // again.
            c->_created = true;
            Runtime::Guard("Created", *c, [c] { c->Created(); });
            // The token is tested first, since the object may have gone with the component.
            // Turning the object off in a hook also ends the walk; components not yet reached get
            // their hooks at the next activation.
            if (!life->alive || !object.ActiveInHierarchy()) return;
        }
        if (c->_enabled && !c->_enabledSent) {
            c->_enabledSent = true;
            Runtime::Guard("Enabled", *c, [c] { c->Enabled(); });
            if (!life->alive || !object.ActiveInHierarchy()) return;
        }
    }
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = children[i]->Object();
        if (child.ActiveSelf()) Activate(child);
    }
}

// Walks the whole subtree without testing ActiveSelf: _enabledSent shows whether Disabled is due,
// so parts that were already inactive get none.
void Scene::Deactivate(SceneObject& object) {
    BumpStructure();
    const auto& list = object._components;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->IsAlive()) continue;
        if (_runtime) _runtime->Routines().StopOwnedBy(*c);
        if (c->_enabledSent) {
            c->_enabledSent = false;
            Runtime::Guard("Disabled", *c, [c] { c->Disabled(); });
        }
    }
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) Deactivate(children[i]->Object());
}

void Scene::ComponentAdded(Component& c) {
    BumpStructure();
    SceneObject& object = c.Object();
    // _created stays false on this path, so Activate sends Created once the object becomes active
    // in a live scene.
    if (!_live || !object.ActiveInHierarchy()) return;
    c._created = true;
    auto life = c.Life();
    Runtime::Guard("Created", c, [&c] { c.Created(); });
    // Created may have destroyed or disabled the component, turned its object off or already
    // brought about Enabled.
    if (life->alive && c._enabled && !c._enabledSent && object.ActiveInHierarchy()) {
        c._enabledSent = true;
        Runtime::Guard("Enabled", c, [&c] { c.Enabled(); });
    }
}

void Scene::DestroyComponentNow(Component& c) {
    SceneObject& object = c.Object();
    auto life = c.Life();
    if (c._enabledSent) {
        c._enabledSent = false;
        Runtime::Guard("Disabled", c, [&c] { c.Disabled(); });
    }
    if (_runtime) _runtime->Routines().StopOwnedBy(c);
    if (c._created && life->alive) Runtime::Guard("Destroyed", c, [&c] { c.Destroyed(); });
    if (!life->alive) return;
    auto& list = object._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Taken out of the list before it is freed, so its destructor finds the list without it.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
        doomed.reset();
    }
    BumpStructure();
}

void Scene::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    Collect(object, subtree);
    // Marked before any hook runs, so Destroy called by a hook on one of these objects returns at
    // once.
    for (SceneObject* o : subtree) o->_destroyPending = true;
    auto rootLife = object.Life();
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> components;
    for (SceneObject* o : subtree)
        for (const auto& c : o->_components) components.emplace_back(c.get(), c->Life());
    for (auto& [c, life] : components) {
        if (!life->alive || !c->_enabledSent) continue;
        c->_enabledSent = false;
        Runtime::Guard("Disabled", *c, [c = c] { c->Disabled(); });
    }
    for (auto& [c, life] : components) {
        if (!life->alive) continue;
        if (_runtime) _runtime->Routines().StopOwnedBy(*c);
        if (c->_created) Runtime::Guard("Destroyed", *c, [c = c] { c->Destroyed(); });
    }
    // A hook may have called DestroyImmediate on this object, and then the rest is already done.
    if (!rootLife->alive) return;
    // Detach the subtree from its parent, then free it leaves first.
    Transform& t = object.GetTransform();
    if (Transform* parent = t.Parent()) {
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t._parent = nullptr;
    } else {
        RemoveRoot(t);
    }
    std::erase(_pendingObjects, &object);
    // For a chain A, B, C the list runs in that order, so going backwards frees C, then B, then A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        // The queue holds raw pointers, so a component freed with its object must not stay in it.
        for (const auto& c : o->_components) std::erase(_pendingComponents, c.get());
        auto found = std::find_if(_objects.begin(), _objects.end(), [o](auto& p) { return p.get() == o; });
        if (found != _objects.end()) {
            std::unique_ptr<SceneObject> doomed = std::move(*found);
            _objects.erase(found);
            doomed.reset();
        }
    }
    BumpStructure();
}

// --- SceneRegistry ---

namespace {
struct RegisteredScene {
    std::string name;
    SceneRegistry::Builder builder;
};
std::map<int, RegisteredScene>& Registered() {
    static std::map<int, RegisteredScene> scenes;
    return scenes;
}
}  // namespace

void SceneRegistry::Register(int buildIndex, std::string name, Builder builder) {
    // Registering an index again replaces its name and builder.
    Registered()[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneRegistry::Has(int buildIndex) {
    return Registered().count(buildIndex) != 0;
}

// Throws for an unknown index; Has tells beforehand. A later Register for the same index
// overwrites the builder referred to.
const SceneRegistry::Builder& SceneRegistry::Get(int buildIndex) {
    auto it = Registered().find(buildIndex);
    if (it == Registered().end())
        throw std::out_of_range(fmt::format("No scene registered at build index {}", buildIndex));
    return it->second.builder;
}

const std::string& SceneRegistry::NameOf(int buildIndex) {
    auto it = Registered().find(buildIndex);
    if (it == Registered().end())
        throw std::out_of_range(fmt::format("No scene registered at build index {}", buildIndex));
    return it->second.name;
}

}  // namespace Engine
