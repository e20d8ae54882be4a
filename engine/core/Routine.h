#pragma once
// Resumable routines on C++20 coroutines. A component starts one with StartRoutine; it runs to
// its first wait at once, then the engine resumes it when the wait is over:
//
//     Routine Blink() {
//         co_await WaitForSeconds{0.5f};     // scaled time
//         co_await WaitNextFrame{};
//         co_await WaitForEndOfFrame{};      // after rendering, this frame
//         co_await Other();                  // starts Other and waits until it finishes
//     }
//
// A routine stops when its owner's object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

struct WaitNextFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
// Holds no state, so one instance can serve any number of routines.
struct WaitForEndOfFrame {};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    uint64_t Id() const { return _id; }
    bool IsRunning() const;
    explicit operator bool() const { return _id != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t _id = 0;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Routine };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    uint64_t routine = 0;
};

class Routine {
public:
    class Nested;
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr exception;
        class Component* owner = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always await_transform(WaitNextFrame) {
            wait = {WaitKind::NextFrame};
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) {
            wait = {WaitKind::Seconds, w.seconds};
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = {WaitKind::RealSeconds, w.seconds};
            return {};
        }
        std::suspend_always await_transform(WaitForEndOfFrame) {
            wait = {WaitKind::EndOfFrame};
            return {};
        }
        std::suspend_always await_transform(RoutineHandle h) {
            wait = {WaitKind::Routine, 0, h.Id()};
            return {};
        }
        // Starts the nested routine under the same owner and waits for it to finish.
        std::suspend_always await_transform(Routine nested);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

private:
    Handle _handle;
};

}  // namespace Engine
