#include "engine/render/Renderer.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshFilter.h"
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

Bounds Renderer::WorldBounds() const {
    return {GetTransform().Position(), Vector3(0)};
}

bool Renderer::IsTransparent() const {
    return _material && _material->Shader() && _material->Shader()->Transparent();
}

Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->Mesh()) return Renderer::WorldBounds();
    const Bounds local = filter->Mesh()->GetBounds();
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    Bounds world{Vector3(m * Vector4(local.center, 1)), Vector3(0)};
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner =
            local.center + local.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        world.Encapsulate(Vector3(m * Vector4(corner, 1)));
    }
    return world;
}

void MeshRenderer::Render(GraphicsDevice& device, const Camera&) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->Mesh() || !Material()) return;
    device.DrawMesh(*filter->Mesh(), GetTransform().LocalToWorldMatrix(), *Material(),
                    HasPropertyBlock() ? &CurrentPropertyBlock() : nullptr);
}

}  // namespace Engine
