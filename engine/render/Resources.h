#pragma once
// The application's resource store: files in the asset folder (AssetFolder::Root), loaded by a
// path without extension, e.g. "Meshes/Primitives/Circle" for meshes/Primitives/Circle.obj.
// Loaded meshes are kept for the run and shared.

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine {

class Mesh;

class Resources {
public:
    static std::filesystem::path Root();
    // Throws std::runtime_error naming the file when it is missing or not a readable OBJ.
    static std::shared_ptr<Mesh> LoadMesh(std::string_view path);
    // The file a resource path names (first folder in lower case, as assets/ keeps them).
    static std::filesystem::path FileOf(std::string_view path, std::string_view extension);
};

}  // namespace Engine
