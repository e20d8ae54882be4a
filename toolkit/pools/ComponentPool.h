#pragma once
// Pools components by cloning a template scene object. A handed-out item's scene object is set
// active when enablePooledObjects is true and inactive when false; a returned one inactive when
// disableReturnedObjects is true and active when false. Handlers subscribed by callers run after
// the switch.
//
// Items live in a scene, not in the pool: one whose scene object was destroyed meanwhile (a
// scene reload, say) is dropped when the pool next reaches it instead of being handed out.

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "toolkit/pools/ObjectPool.h"

namespace Orlemby::Pools {

template <class T>
class ComponentPool final : public IObjectPool<T> {
    static_assert(std::is_base_of_v<Engine::Component, T>, "ComponentPool pools components");

public:
    // Clones go into the active scene. Throws std::invalid_argument for a null template.
    ComponentPool(T* templateComponent, bool disableReturnedObjects, bool enablePooledObjects,
                  bool displayWarnings)
        : _pool([this] { return Make(); }, displayWarnings, [this](const T* item) { return IsGone(item); }),
          _template(templateComponent) {
        if (!templateComponent) throw std::invalid_argument("Invalid template reference.");
        _pool.OnPooled().Add([this, enablePooledObjects](T* item) {
            if (Alive(item)) item->Object().SetActive(enablePooledObjects);
        });
        _pool.OnReturned().Add([this, disableReturnedObjects](T* item) {
            if (!_lives.contains(item))
                _lives.emplace(item, item->Life());  // foreign: the caller vouches for it
            if (Alive(item)) item->Object().SetActive(!disableReturnedObjects);
        });
    }
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    Engine::Sink<T*> OnPooled() override { return _pool.OnPooled(); }
    Engine::Sink<T*> OnReturned() override { return _pool.OnReturned(); }
    PoolItems<T> Pooled() const override { return _pool.Pooled(); }
    PoolItems<T> Returned() const override { return _pool.Returned(); }
    T* Get() override { return _pool.Get(); }
    using IObjectPool<T>::Return;
    void Return(T* item) override { _pool.Return(item); }
    void Return(std::span<T* const> items) override { _pool.Return(items); }
    void ReturnAllPooled() override { _pool.ReturnAllPooled(); }

private:
    T* Make() {
        T* original = _template.Get();
        if (!original) throw std::runtime_error("The pool's template was destroyed.");
        Engine::SceneObject& clone = Engine::Runtime::Current().ActiveScene().Instantiate(original->Object());
        T* item = clone.GetComponent<T>();
        if (!item) throw std::runtime_error("The pool's template clone has no pooled component.");
        _lives[item] = item->Life();
        return item;
    }

    bool Alive(const T* item) const {
        const auto it = _lives.find(item);
        return it != _lives.end() && it->second->alive;
    }

    bool IsGone(const T* item) {
        const auto it = _lives.find(item);
        if (it == _lives.end() || it->second->alive) return false;
        _lives.erase(it);
        return true;
    }

    ObjectPool<T> _pool;
    Engine::Ref<T> _template;
    std::unordered_map<const T*, std::shared_ptr<Engine::LifeToken>> _lives;
};

}  // namespace Orlemby::Pools
