/*
 * Places the sibling MeshFilter's mesh in the world through this object's transform, both for its
 * bounds and for the draw call, and draws nothing when the mesh or material is absent.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->Mesh()) return Renderer::WorldBounds();
    const Bounds local = filter->Mesh()->GetBounds();
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    Bounds world{Vector3(m * Vector4(local.center, 1)), Vector3(0)};
    // The three low bits of i choose the sign on each axis: i = 5 (binary 101) gives +x, -y, +z.
    // Transforming all eight corners keeps the box around a rotated mesh.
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
