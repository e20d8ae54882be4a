#pragma once
// Setting one component of a transform's position or scale, locally (the default) or in the
// world. Each returns the transform, so calls chain.

#include "engine/core/Transform.h"

namespace Orlemby::Extensions {

class TransformExtensions final {
public:
    TransformExtensions() = delete;

    static Engine::Transform& SetPositionX(Engine::Transform& transform, float value, bool local = true);
    static Engine::Transform& SetPositionY(Engine::Transform& transform, float value, bool local = true);
    static Engine::Transform& SetPositionZ(Engine::Transform& transform, float value, bool local = true);
    // The world forms detach the transform from its parent keeping its world pose (so its local
    // scale is its world scale), set the component, and attach it again keeping the pose.
    static Engine::Transform& SetScaleX(Engine::Transform& transform, float value, bool local = true);
    static Engine::Transform& SetScaleY(Engine::Transform& transform, float value, bool local = true);
    static Engine::Transform& SetScaleZ(Engine::Transform& transform, float value, bool local = true);
};

}  // namespace Orlemby::Extensions
