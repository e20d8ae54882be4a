/*
 * Checks meshes that come from files and meshes built in code. Loading goes by a path without
 * extension; the tests compare the mesh's extents and centre with known sizes, expect a repeated
 * load to return the same object, and expect a missing file to throw. The winding test then walks
 * the triangle lists of solid shapes from both sources.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Resources.h"

using namespace Engine;

namespace {

TEST(ResourcesTest, PrimitiveMeshFilesHaveTheirAuthoredSizes) {
    struct Case {
        const char* path;
        Vector3 size;
    };
    for (const Case& c :
         {Case{"Meshes/Primitives/Circle", {1, 1, 0}}, Case{"Meshes/Primitives/Cube", {1, 1, 1}},
          Case{"Meshes/Primitives/Square", {1, 1, 0}}, Case{"Meshes/Primitives/Quad", {1, 1, 0}}}) {
        SCOPED_TRACE(c.path);
        auto mesh = Resources::LoadMesh(c.path);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->IndexCount(), 0);
        // The distance between the two size vectors puts one tolerance over all three axes; flat
        // shapes must have no thickness.
        EXPECT_NEAR(glm::distance(mesh->GetBounds().Size(), c.size), 0, 1e-4f);
        EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0, 1e-4f);
        EXPECT_EQ(Resources::LoadMesh(c.path), mesh);  // loaded once
    }
}

TEST(ResourcesTest, MissingMeshNamesTheFile) {
    try {
        Resources::LoadMesh("Meshes/Primitives/Nothing");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The reported name differs from the argument: its first folder is in lower case and .obj
        // is appended.
        EXPECT_NE(std::string(e.what()).find("meshes/Primitives/Nothing.obj"), std::string::npos) << e.what();
    }
}

// Front faces wind clockwise seen from outside: every normal the geometry implies points out.
TEST(ResourcesTest, ClosedPrimitivesFaceOutwards) {
    for (const auto& mesh :
         {Primitives::Box(), Primitives::Sphere(), Primitives::Capsule(), Primitives::Cylinder(),
          Primitives::Cone(), Resources::LoadMesh("Meshes/Primitives/Cube")}) {
        SCOPED_TRACE(mesh->Name());
        const auto& v = mesh->Vertices();
        const auto& t = mesh->Triangles();
        const Vector3 center = mesh->GetBounds().center;
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            // The shapes are convex, so a face's centroid minus the bounds centre points outwards.
            // The strict comparison also rejects a triangle without area, whose normal is zero.
            const Vector3 n = glm::cross(b - a, c - a);
            ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f - center), 0) << "triangle " << i / 3;
        }
    }
}

}  // namespace
