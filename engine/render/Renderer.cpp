/*
 * Ties a renderer's enabled state to its scene's render system and supplies defaults that
 * subclasses build on. Only the material goes through VisitFields; the property block does not.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Renderer::VisitFields(FieldVisitor& v) {
    v.Field("_material", _material);
}

void Renderer::Enabled() {
    RenderSystem::Register(*this);
}

void Renderer::Disabled() {
    RenderSystem::Unregister(*this);
}

int Renderer::Layer() const {
    return Object().Layer();
}

// The base has no geometry to measure, so it gives a box without extent at the transform's
// position.
Bounds Renderer::WorldBounds() const {
    return {GetTransform().Position(), Vector3(0)};
}

bool Renderer::IsTransparent() const {
    return _material && _material->Shader() && _material->Shader()->Transparent();
}

}  // namespace Engine
