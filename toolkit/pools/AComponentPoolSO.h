#pragma once
// A component pool as an authored, shared data asset. The pool is made on first use from the
// authored fields as they are then; later changes of the flags do not reach it. Scenes that
// share the asset share its pooled objects.

#include <memory>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "toolkit/pools/ComponentPool.h"

namespace Orlemby::Pools {

template <class T>
class AComponentPoolSO : public Engine::Asset, public Engine::IAuthored, public IObjectPool<T> {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_template", _template);
        v.Field("_disableReturnedObjects", _disableReturnedObjects);
        v.Field("_enablePooledObjects", _enablePooledObjects);
        v.Field("_displayWarnings", _displayWarnings);
    }

    Engine::Sink<T*> OnPooled() override { return PoolProxy().OnPooled(); }
    Engine::Sink<T*> OnReturned() override { return PoolProxy().OnReturned(); }
    PoolItems<T> Pooled() const override { return PoolProxy().Pooled(); }
    PoolItems<T> Returned() const override { return PoolProxy().Returned(); }
    T* Get() override { return PoolProxy().Get(); }
    using IObjectPool<T>::Return;
    void Return(T* item) override { PoolProxy().Return(item); }
    void Return(std::span<T* const> items) override { PoolProxy().Return(items); }
    void ReturnAllPooled() override { PoolProxy().ReturnAllPooled(); }

protected:
    AComponentPoolSO() = default;

    Engine::Ref<T> _template;

private:
    ComponentPool<T>& PoolProxy() const {
        if (!_pool)
            _pool = std::make_unique<ComponentPool<T>>(_template.Get(), _disableReturnedObjects,
                                                       _enablePooledObjects, _displayWarnings);
        return *_pool;
    }

    bool _disableReturnedObjects = true;
    bool _enablePooledObjects = true;
    bool _displayWarnings = false;
    mutable std::unique_ptr<ComponentPool<T>> _pool;
};

}  // namespace Orlemby::Pools
