#pragma once
// A context holds what one running game keeps outside its scenes: the clock, the screen, the
// data folder and prefs, the shared random generator, the log captures, the GUI, audio and
// graphics state, and whatever the layers above the engine keep per game (the toolkit's
// singletons, the game's active seeker, the app's options). Each Runtime runs in one context;
// runtimes in contexts of their own share nothing of this, so they may run side by side in one
// process, on one thread or on several.
//
// Code reaches its context through the runtime or is handed it; hook code and the engine's
// static facades (Time, Screen, Prefs, Random, ...) read Context::Current(): the context a
// Scope made current on this thread (a runtime does for everything it runs), or else the
// thread's own context, made on first use.

#include <cstddef>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/TypeSlot.h"

namespace Engine {

class Runtime;

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static Context& Current() {
        Context* c = t_current;
        return c ? *c : ThreadDefault();
    }

    // Makes a context current on this thread for the scope's lifetime; scopes nest.
    class Scope {
    public:
        explicit Scope(Context& context) : _previous(t_current) { t_current = &context; }
        ~Scope() { t_current = _previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Context* _previous;
    };

    // This context's T, default-constructed on first use and destroyed with the context (the
    // last made first). Each layer keeps its state in a type private to its own file.
    template <class T>
    T& Get() {
        const std::size_t slot = TypeSlot<Context>::Of<T>();
        if (slot < _slots.size() && _slots[slot].object) return *static_cast<T*>(_slots[slot].object);
        T* made = new T();
        Keep(slot, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }

    TimeState& Clock() { return _clock; }
    // The runtime that last ran in this context, or nullptr.
    Runtime* CurrentRuntime() const { return _runtime; }
    void SetCurrentRuntime(Runtime* runtime) { _runtime = runtime; }

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static Context& ThreadDefault();
    void Keep(std::size_t slot, void* object, void (*destroy)(void*));

    static inline thread_local Context* t_current = nullptr;

    TimeState _clock;
    Runtime* _runtime = nullptr;
    std::vector<Slot> _slots;
    std::vector<std::size_t> _made;  // slots in the order their objects were made
};

}  // namespace Engine
