#pragma once
// Renderer: something a camera draws, with a material and a per-renderer property block.
// Switching the component off hides it; the object's layer decides which cameras see it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/PropertyBlock.h"

namespace Engine {

class GraphicsDevice;
class Camera;
class Scene;

class Renderer : public Component {
public:
    void VisitFields(FieldVisitor& v) override;

    const std::shared_ptr<Engine::Material>& Material() const { return _material; }
    void SetMaterial(std::shared_ptr<Engine::Material> material) { _material = std::move(material); }
    // Same as Material(): materials are shared, never copied behind the caller's back.
    const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _material; }

    // Copies the renderer's block into block (an empty block if none was set).
    void GetPropertyBlock(PropertyBlock& block) const { block = _block; }
    // Replaces the renderer's block with a copy of block.
    void SetPropertyBlock(const PropertyBlock& block) { _block = block; }
    // Sets one value of the renderer's block and keeps the others: what a GetPropertyBlock, a
    // set on the copy and a SetPropertyBlock leave, without the two copies.
    void SetBlockFloat(int id, float value) { _block.SetFloat(id, value); }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }
    const PropertyBlock& CurrentPropertyBlock() const { return _block; }

    int Layer() const;
    // World-space bounds of what it draws.
    virtual Bounds WorldBounds() const;
    // Whether it uses blending (drawn after the opaque ones, back to front).
    bool IsTransparent() const;

    // Draws itself with the device's current view (called by the render pipeline).
    virtual void Render(GraphicsDevice& device, const Camera& camera) = 0;

protected:
    void Enabled() override;
    void Disabled() override;

private:
    std::shared_ptr<Engine::Material> _material;
    PropertyBlock _block;
};

}  // namespace Engine
