#pragma once
// Component: behaviour attached to a scene object. The engine calls the lifecycle hooks in the fixed
// order of the frame (see Runtime.h); a component overrides the hooks it needs.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object, public IAuthored {
public:
    Component() = default;
    ~Component() override;

    // Components come from size-class pools, so that the components a frame walks lie close
    // together in memory instead of between their objects.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Over-aligned components come from the global heap.
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(p, size, alignment);
    }

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const std::string& Name() const;

    bool IsEnabled() const { return _enabled; }
    // Switching a component off sends Disabled (if it was active) and stops its Frame hooks;
    // its routines keep running.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool WasCreated() const { return _created; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a routine owned by this component: it runs to its first wait at once. Refused
    // (with a warning, and an empty handle) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Hook bits, for the engine's per-hook lists.
    enum Hook : uint32_t {
        HookFrame = 1u << 0,
        HookLateFrame = 1u << 1,
        HookPhysicsStep = 1u << 2,
        HookDrawGui = 1u << 3,
        HookDrawGizmos = 1u << 4,
    };

protected:
    // Lifecycle hooks.
    virtual void Created() {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void FirstFrame() {}
    virtual void Frame() { MarkUnused(HookFrame); }
    virtual void LateFrame() { MarkUnused(HookLateFrame); }
    virtual void PhysicsStep() { MarkUnused(HookPhysicsStep); }
    virtual void TriggerEnter(Collider&) {}
    virtual void CollisionEnter(const Collision&) {}
    virtual void CollisionStay(const Collision&) {}
    virtual void Destroyed() {}
    virtual void Quitting() {}
    virtual void DrawGui() { MarkUnused(HookDrawGui); }
    // Authoring hooks.
    virtual void DrawGizmos() { MarkUnused(HookDrawGizmos); }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Runtime;

    void MarkUnused(Hook h);

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;      // FirstFrame has run
    bool _enabledSent = false;  // Enabled was the last of Enabled/Disabled sent
    bool _destroyPending = false;
    uint32_t _unusedHooks = 0;
};

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _object->GetComponentInParent<T>();
}

}  // namespace Engine
