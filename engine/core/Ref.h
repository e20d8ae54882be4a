#pragma once
// Ref<T>: a reference to a scene object, transform or component (or an interface one of them
// implements) that reads as empty once its target has been destroyed.

#include <memory>
#include <typeinfo>

#include "engine/core/Object.h"

namespace Engine {

// The type-erased face of a Ref, used by authored-field visitors and cloning.
class RefBase {
public:
    virtual ~RefBase() = default;
    // The target as an Object, or nullptr when empty or destroyed.
    virtual Object* TargetObject() const = 0;
    // Points at o when o is (or implements) the referenced type; false otherwise.
    virtual bool Assign(Object* o) = 0;
    virtual const std::type_info& TargetType() const = 0;
};

template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { Reset(other.Get()); }
    Ref(const Ref& o) : _ptr(o._ptr), _object(o._object), _life(o._life) {}
    Ref& operator=(const Ref& o) {
        _ptr = o._ptr;
        _object = o._object;
        _life = o._life;
        return *this;
    }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _object = nullptr;
        _life.reset();
        if (target) {
            if constexpr (std::is_base_of_v<Object, T>) {
                _object = target;
            } else {
                _object = dynamic_cast<Object*>(target);
            }
            if (_object) _life = _object->Life();
        }
    }

    T* Get() const { return _life && _life->alive ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    Object* TargetObject() const override { return Get() ? _object : nullptr; }
    bool Assign(Object* o) override {
        if (!o) {
            Reset();
            return true;
        }
        T* t = dynamic_cast<T*>(o);
        if (!t) return false;
        Reset(t);
        return true;
    }
    const std::type_info& TargetType() const override { return typeid(T); }

private:
    T* _ptr = nullptr;
    Object* _object = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace Engine
