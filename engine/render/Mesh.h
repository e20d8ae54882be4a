#pragma once
// Mesh: vertices with optional normals, texture coordinates and colours, and triangles as
// 32-bit indices in sub-meshes. Front faces wind clockwise as seen from the front.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace Engine {

class Mesh final : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) { SetName(std::move(name)); }
    // A copy is a new mesh with the same geometry (and its own device identity).
    Mesh(const Mesh& other);
    ~Mesh() override;
    Mesh& operator=(const Mesh& other);

    const std::string& Name() const { return AssetName(); }
    void SetName(std::string name) { SetAssetName(std::move(name)); }

    // Removes all geometry.
    void Clear();

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    void SetVertices(std::vector<Vector3> vertices);
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Vector3>& Normals() const { return _normals; }
    // Empty, or one per vertex; otherwise std::invalid_argument.
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& UV() const { return _uv; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Color>& Colors() const { return _colors; }
    void SetColors(std::vector<Color> colors);

    // Sets the triangles of one sub-mesh (three indices each). Throws std::invalid_argument for
    // a count that is not a multiple of three or an index beyond the vertices.
    void SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    // Every sub-mesh's indices, one after the other.
    std::vector<uint32_t> AllTriangles() const;
    int SubMeshCount() const { return static_cast<int>(_submeshes.size()); }
    int IndexCount() const;

    // Bounds and normals from the geometry (area-weighted vertex normals).
    void RecalculateBounds();
    void RecalculateNormals();
    const Bounds& GetBounds() const { return _bounds; }

    // Bumped by every change; devices re-upload when it moves.
    uint64_t Version() const { return _version; }
    // Identifies the mesh on a graphics device; never reused within a run.
    uint64_t Id() const { return _id; }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<std::vector<uint32_t>> _submeshes;
    Bounds _bounds;
    uint64_t _version = 1;
    uint64_t _id = NextId();
    static uint64_t NextId();
};

}  // namespace Engine
