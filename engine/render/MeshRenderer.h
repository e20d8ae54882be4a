#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material.

#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override;
    void Render(GraphicsDevice& device, const Camera& camera) override;
};

}  // namespace Engine
