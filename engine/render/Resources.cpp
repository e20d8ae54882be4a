/*
 * Turns resource paths into files and OBJ files into meshes. LoadMesh looks in the current
 * context's cache first, then reads the file, expands its faces into separate vertices, builds the
 * mesh and caches it. Callers with the same path get the same mesh, so a change made by one shows
 * for all.
 */
#include "engine/render/Resources.h"

#include <fmt/format.h>
#include <tiny_obj_loader.h>
#include <cctype>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "engine/core/Context.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/Mesh.h"

namespace Engine {

std::filesystem::path Resources::Root() {
    return AssetFolder::Root();
}

// Lowers letters up to the first slash only: "Meshes/Primitives/Circle" with ".obj" gives
// "meshes/Primitives/Circle.obj". A path without a slash is lowered whole.
std::filesystem::path Resources::FileOf(std::string_view path, std::string_view extension) {
    std::string relative(path);
    for (char& c : relative) {
        if (c == '/') break;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return Root() / (relative + std::string(extension));
}

namespace {
// Loaded meshes by path, per context (a mesh carries its device's uploads).
struct MeshCache {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
};
}  // namespace

std::shared_ptr<Mesh> Resources::LoadMesh(std::string_view path) {
    auto& cache = Context::Current().Get<MeshCache>().meshes;
    // The key is the path as passed, before FileOf lowers it, so spellings that differ in case are
    // cached separately.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::filesystem::path file = FileOf(path, ".obj");
    if (!std::filesystem::exists(file))
        throw std::runtime_error(fmt::format("Missing mesh file {}", file.string()));
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    // Polygons are split into triangles because SetTriangles takes only multiples of three
    // indices.
    config.triangulate = true;
    if (!reader.ParseFromFile(file.string(), config))
        throw std::runtime_error(fmt::format("Can't read mesh file {}: {}", file.string(), reader.Error()));
    const auto& attrib = reader.GetAttrib();
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;
    // Either flag drops at the first corner lacking that attribute. The partly filled list is then
    // discarded, since a mesh takes normals for every vertex or none.
    bool hasNormals = !attrib.normals.empty(), hasUV = !attrib.texcoords.empty();
    // One vertex per corner keeps normals and texture coordinates as authored.
    for (const auto& shape : reader.GetShapes()) {
        for (const auto& index : shape.mesh.indices) {
            // The attribute arrays are flat: position 4 occupies elements 12 to 14, and texture
            // coordinate 4 elements 8 and 9.
            const auto v = static_cast<size_t>(index.vertex_index);
            positions.push_back(
                {attrib.vertices[3 * v], attrib.vertices[3 * v + 1], attrib.vertices[3 * v + 2]});
            if (hasNormals) {
                if (index.normal_index < 0) {
                    hasNormals = false;
                } else {
                    const auto n = static_cast<size_t>(index.normal_index);
                    normals.push_back(
                        {attrib.normals[3 * n], attrib.normals[3 * n + 1], attrib.normals[3 * n + 2]});
                }
            }
            if (hasUV) {
                if (index.texcoord_index < 0) {
                    hasUV = false;
                } else {
                    const auto t = static_cast<size_t>(index.texcoord_index);
                    uv.push_back({attrib.texcoords[2 * t], attrib.texcoords[2 * t + 1]});
                }
            }
            // Indices simply count up: a quad split into two triangles gives six vertices with
            // indices 0 to 5.
            indices.push_back(static_cast<uint32_t>(positions.size() - 1));
        }
    }
    if (positions.empty())
        throw std::runtime_error(fmt::format("Mesh file {} holds no faces", file.string()));
    auto mesh = std::make_shared<Mesh>(std::filesystem::path(std::string(path)).filename().string());
    // Vertices go in first, because SetTriangles rejects indices beyond them.
    mesh->SetVertices(std::move(positions));
    mesh->SetTriangles(std::move(indices));
    if (hasNormals)
        mesh->SetNormals(std::move(normals));
    else
        mesh->RecalculateNormals();
    if (hasUV) mesh->SetUV(std::move(uv));
    mesh->RecalculateBounds();
    // Reached only when loading succeeded, so a path that threw is tried afresh next time.
    cache.emplace(std::string(path), mesh);
    return mesh;
}

}  // namespace Engine
