#pragma once
// Event<Args...>: a multicast list of handlers, raised in the order they were added.
// Handlers may be added or removed while the event is being raised: a raise works on a
// snapshot, a handler removed mid-raise is not called afterwards, one added mid-raise waits
// for the next raise. A member binding compares equal to another binding of the same object
// and function, so Remove(this, &T::F) followed by Add(this, &T::F) leaves one subscription.
// A handler that throws is logged and the handlers after it still run.
//
// The owner keeps its Event private, raises it itself and hands subscribers a Sink<Args...>:
// they can add and remove handlers but neither raise nor clear another's event.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
// Out of line, so that this header needs no logging library.
void ReportHandlerError(const char* what);

struct BindingKey {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> function{};
    bool valid = false;
    bool operator==(const BindingKey& o) const {
        return valid && o.valid && object == o.object && function == o.function;
    }
};
template <class M>
BindingKey MakeKey(const void* object, M member) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer too large");
    BindingKey key;
    key.object = object;
    std::memcpy(key.function.data(), &member, sizeof(M));
    key.valid = true;
    return key;
}
}  // namespace detail

// Identifies one subscription; Disconnect() through the event or a ScopedConnection.
struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Copying an event copies no subscriptions (a cloned component starts unsubscribed).
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    Connection Add(Handler handler) { return Push(std::move(handler), {}); }

    template <class T>
    Connection Add(T* object, void (T::*member)(Args...)) {
        return Push([object, member](Args... a) { (object->*member)(std::forward<Args>(a)...); },
                    detail::MakeKey(object, member));
    }
    template <class T>
    Connection Add(const T* object, void (T::*member)(Args...) const) {
        return Push([object, member](Args... a) { (object->*member)(std::forward<Args>(a)...); },
                    detail::MakeKey(object, member));
    }

    // Removes the most recently added binding of this object and function, if any.
    template <class T>
    bool Remove(T* object, void (T::*member)(Args...)) {
        return RemoveKey(detail::MakeKey(object, member));
    }
    template <class T>
    bool Remove(const T* object, void (T::*member)(Args...) const) {
        return RemoveKey(detail::MakeKey(object, member));
    }
    bool Remove(Connection c) {
        for (auto it = _slots.begin(); it != _slots.end(); ++it) {
            if ((*it)->id == c.id) {
                (*it)->removed = true;
                _slots.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& s : _slots) s->removed = true;
        _slots.clear();
    }

    int Count() const { return static_cast<int>(_slots.size()); }
    bool Empty() const { return _slots.empty(); }

    void Invoke(Args... args) const {
        if (_slots.empty()) return;
        if (_slots.size() == 1) {
            // Keep the slot alive even if the handler removes itself.
            const std::shared_ptr<Slot> s = _slots.front();
            Call(*s, args...);
            return;
        }
        const std::vector<std::shared_ptr<Slot>> snapshot = _slots;
        for (const auto& s : snapshot) {
            if (!s->removed) Call(*s, args...);
        }
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Slot {
        Handler handler;
        detail::BindingKey key;
        uint64_t id;
        bool removed = false;
    };

    // One faulty subscriber must not keep the others from hearing the event.
    static void Call(const Slot& slot, Args&... args) {
        try {
            slot.handler(args...);
        } catch (const std::exception& e) {
            detail::ReportHandlerError(e.what());
        } catch (...) {
            detail::ReportHandlerError("unknown exception");
        }
    }

    Connection Push(Handler handler, detail::BindingKey key) {
        const uint64_t id = ++_nextId;
        _slots.push_back(std::make_shared<Slot>(Slot{std::move(handler), key, id}));
        return Connection{id};
    }

    bool RemoveKey(const detail::BindingKey& key) {
        for (auto it = _slots.rbegin(); it != _slots.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                _slots.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    uint64_t _nextId = 0;
};

template <class... Args>
class Sink;

// Disconnects its subscription when it goes out of scope.
template <class... Args>
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Event<Args...>& event, Connection c) : _event(&event), _connection(c) {}
    ScopedConnection(Sink<Args...> sink, Connection c) : _event(sink._event), _connection(c) {}
    ScopedConnection(ScopedConnection&& o) noexcept : _event(o._event), _connection(o._connection) {
        o._event = nullptr;
    }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Release();
            _event = std::exchange(o._event, nullptr);
            _connection = o._connection;
        }
        return *this;
    }
    ~ScopedConnection() { Release(); }
    void Release() {
        if (_event) _event->Remove(_connection);
        _event = nullptr;
    }

private:
    Event<Args...>* _event = nullptr;
    Connection _connection;
};

// The subscriber's view of an event: add and remove handlers, count them. A source returns its
// private event as a Sink; the sink is valid as long as that event is.
template <class... Args>
class Sink {
public:
    using Handler = typename Event<Args...>::Handler;

    // Implicit, so that a source can `return _onSomething;`.
    Sink(Event<Args...>& event) : _event(&event) {}

    Connection Add(Handler handler) { return _event->Add(std::move(handler)); }
    template <class T>
    Connection Add(T* object, void (T::*member)(Args...)) {
        return _event->Add(object, member);
    }
    template <class T>
    Connection Add(const T* object, void (T::*member)(Args...) const) {
        return _event->Add(object, member);
    }
    // A subscription that ends with the returned handle's scope.
    [[nodiscard]] ScopedConnection<Args...> AddScoped(Handler handler) {
        return ScopedConnection<Args...>(*_event, _event->Add(std::move(handler)));
    }

    template <class T>
    bool Remove(T* object, void (T::*member)(Args...)) {
        return _event->Remove(object, member);
    }
    template <class T>
    bool Remove(const T* object, void (T::*member)(Args...) const) {
        return _event->Remove(object, member);
    }
    bool Remove(Connection c) { return _event->Remove(c); }

    int Count() const { return _event->Count(); }
    bool Empty() const { return _event->Empty(); }

private:
    friend class ScopedConnection<Args...>;
    Event<Args...>* _event;
};

}  // namespace Engine
