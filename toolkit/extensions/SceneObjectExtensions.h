#pragma once
// Component look-ups on a scene object.

#include "engine/core/SceneObject.h"

namespace Orlemby::Extensions {

class SceneObjectExtensions final {
public:
    SceneObjectExtensions() = delete;

    // The first T on the object, or a new one added to it.
    template <class T>
    static T& GetOrAddComponent(Engine::SceneObject& sceneObject) {
        if (T* found = sceneObject.GetComponent<T>()) return *found;
        return sceneObject.AddComponent<T>();
    }
};

}  // namespace Orlemby::Extensions
