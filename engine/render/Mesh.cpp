/*
 * Stores and checks mesh geometry on the CPU and tells the graphics device when it goes away.
 * Vertices come first: normals, texture coordinates, colours and triangle indices are checked
 * against the vertex count at the moment they are set. Each setter raises the version, which with
 * the id lets a device see that its uploaded copy is stale.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GraphicsDevice.h"

#include <fmt/format.h>
#include <atomic>
#include <stdexcept>

namespace Engine {

uint64_t Mesh::NextId() {
    return NextResourceId();
}

Mesh::~Mesh() {
    // TryCurrent is used because Current would create a software device just to report a mesh it
    // never held.
    if (GraphicsDevice* device = GraphicsDevice::TryCurrent()) device->Released(_id);
}

// The id and version are left out on purpose: their member initialisers give the copy a fresh id
// and version 1, so the two meshes don't share device data.
Mesh::Mesh(const Mesh& other)
    : Asset(other),
      _vertices(other._vertices),
      _normals(other._normals),
      _uv(other._uv),
      _colors(other._colors),
      _submeshes(other._submeshes),
      _bounds(other._bounds) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    Asset::operator=(other);
    _vertices = other._vertices;
    _normals = other._normals;
    _uv = other._uv;
    _colors = other._colors;
    _submeshes = other._submeshes;
    _bounds = other._bounds;
    // The target keeps its own id, so only the raised version shows that its geometry was
    // replaced.
    ++_version;
    return *this;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _submeshes.clear();
    _bounds = {};
    ++_version;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    // An empty array is accepted for any vertex count and removes the normals.
    if (!normals.empty() && normals.size() != _vertices.size())
        throw std::invalid_argument("Mesh normals must match the vertex count");
    _normals = std::move(normals);
    ++_version;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != _vertices.size())
        throw std::invalid_argument("Mesh texture coordinates must match the vertex count");
    _uv = std::move(uv);
    ++_version;
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != _vertices.size())
        throw std::invalid_argument("Mesh colours must match the vertex count");
    _colors = std::move(colors);
    ++_version;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) throw std::out_of_range("Sub-mesh index out of range");
    if (indices.size() % 3 != 0) throw std::invalid_argument("Triangle index count must be a multiple of 3");
    // Checks run before anything is stored, so a throw leaves the mesh as it was. With 4 vertices
    // the highest valid index is 3.
    for (uint32_t i : indices)
        if (i >= _vertices.size())
            throw std::invalid_argument(
                fmt::format("Triangle index {} is out of range of {} vertices", i, _vertices.size()));
    // Setting sub-mesh 2 on an empty mesh makes three entries, with 0 and 1 left empty.
    if (static_cast<size_t>(submesh) >= _submeshes.size())
        _submeshes.resize(static_cast<size_t>(submesh) + 1);
    _submeshes[static_cast<size_t>(submesh)] = std::move(indices);
    ++_version;
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    // Static, so that the returned reference stays valid when the sub-mesh doesn't exist.
    static const std::vector<uint32_t> empty;
    if (submesh < 0 || static_cast<size_t>(submesh) >= _submeshes.size()) return empty;
    return _submeshes[static_cast<size_t>(submesh)];
}

std::vector<uint32_t> Mesh::AllTriangles() const {
    std::vector<uint32_t> all;
    all.reserve(static_cast<size_t>(IndexCount()));
    for (const auto& s : _submeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::IndexCount() const {
    size_t n = 0;
    for (const auto& s : _submeshes) n += s.size();
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box. Vertices with x from 2 to 6
    // give centre 4 and extent 2, since extents are half sizes.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3(0));
    for (const auto& s : _submeshes) {
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3 a = _vertices[s[t]], b = _vertices[s[t + 1]], c = _vertices[s[t + 2]];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            const Vector3 n = glm::cross(b - a, c - a);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles pull the shared vertex normal harder.
            normals[s[t]] += n;
            normals[s[t + 1]] += n;
            normals[s[t + 2]] += n;
        }
    }
    for (Vector3& n : normals) {
        const float len = glm::length(n);
        // Vertices used by no triangle, or only by zero-area ones, have a sum near zero; they get
        // an up normal instead of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    _normals = std::move(normals);
    ++_version;
}

}  // namespace Engine
