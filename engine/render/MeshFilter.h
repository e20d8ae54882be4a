#pragma once
// MeshFilter: holds the mesh that the MeshRenderer on the same object draws.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {

class MeshFilter final : public Component {
public:
    void VisitFields(FieldVisitor& v) override { v.Field("_mesh", _mesh); }

    const std::shared_ptr<Engine::Mesh>& Mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Engine::Mesh>& SharedMesh() const { return _mesh; }

private:
    std::shared_ptr<Engine::Mesh> _mesh;
};

}  // namespace Engine
