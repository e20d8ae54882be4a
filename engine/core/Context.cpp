#include "engine/core/Context.h"

#include <memory>
#include <thread>

namespace Engine {

namespace {
// Dynamic initialisation runs on the main thread, before main.
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

Context::Context() = default;

Context::~Context() {
    // What is destroyed last-made-first may still look up its own context's state.
    Scope scope(*this);
    while (!_made.empty()) {
        const std::size_t slot = _made.back();
        _made.pop_back();
        Slot doomed = _slots[slot];
        _slots[slot] = {};
        doomed.destroy(doomed.object);
    }
}

Context& Context::ThreadDefault() {
    thread_local Context* own = nullptr;
    if (own) return *own;
    if (std::this_thread::get_id() == g_mainThread) {
        // Never destroyed, like the process-wide state it stands for: what static destructors
        // run at exit may still reach it.
        static Context* const main = new Context();
        own = main;
    } else {
        thread_local std::unique_ptr<Context> held = std::make_unique<Context>();
        own = held.get();
    }
    return *own;
}

void Context::Keep(std::size_t slot, void* object, void (*destroy)(void*)) {
    if (slot >= _slots.size()) _slots.resize(slot + 1);
    _slots[slot] = {object, destroy};
    _made.push_back(slot);
}

}  // namespace Engine
