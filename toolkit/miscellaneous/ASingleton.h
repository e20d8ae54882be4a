#pragma once
// Base of a component of which one instance serves the whole run (its engine context): found
// among the loaded, active scene objects on first access, or else created on a new object kept
// across scene loads. Once any T has been destroyed (or the application quits) Instance()
// answers null for the rest of the run, so late callers during teardown never resurrect it.
//
//     class Audio final : public Orlemby::Miscellaneous::ASingleton<Audio> { ... };
//     Audio::Instance()->Play(...);
//
// A derived class that overrides Quitting or Destroyed calls the base hook.

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace Orlemby::Miscellaneous {

template <class T>
class ASingleton : public Engine::Component {
public:
    static T* Instance() {
        auto& [shuttingDown, instance, lock] = State();
        if (shuttingDown.load()) {
            Engine::Log::Warning("[Singleton] Instance '" + Engine::TypeNameOf(typeid(T)) +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        // Recursive: a T whose Created asks for the instance finds itself instead of deadlocking.
        std::lock_guard locked(lock);
        if (!instance) instance = FindLoaded();
        if (!instance) {
            Engine::Scene& scene = Engine::Runtime::Current().ActiveScene();
            Engine::SceneObject& object = scene.CreateObject(Engine::TypeNameOf(typeid(T)) + " (Singleton)");
            instance = &object.AddComponent<T>();
            scene.KeepAcrossLoads(object);
        }
        return instance.Get();
    }

protected:
    ASingleton() = default;
    void Quitting() override { State().shuttingDown = true; }
    void Destroyed() override { State().shuttingDown = true; }

private:
    static T* FindLoaded() {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        if (T* found = runtime.ActiveScene().FindComponent<T>()) return found;
        return runtime.PersistentScene().FindComponent<T>();
    }
    // Per context: "the rest of the run" is the rest of the context's.
    struct Shared {
        std::atomic<bool> shuttingDown{false};
        Engine::Ref<T> instance;
        std::recursive_mutex lock;
    };
    static Shared& State() { return Engine::Context::Current().Get<Shared>(); }
};

}  // namespace Orlemby::Miscellaneous
