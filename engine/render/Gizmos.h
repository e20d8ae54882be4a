#pragma once
// Gizmos: debug drawing for DrawGizmos hooks, shown only in the debug-draw mode. Calls made
// inside a gizmo pass are collected and drawn over the main camera's picture; calls made
// anywhere else are ignored. Commands() keeps the last pass's calls for tests and tools.
// Recording needs no device: spheres and boxes are recorded by shape and the pipeline draws
// them with the primitive meshes, so window-free code can draw its gizmos too.

#include <memory>
#include <vector>

#include "engine/math/Types.h"

namespace Engine {

class Mesh;

struct GizmoCommand {
    enum class Kind { Line, Mesh, WireMesh } kind;
    Color color;
    Vector3 from{0}, to{0};            // a line's ends
    std::shared_ptr<const Mesh> mesh;  // a mesh's geometry
    Matrix4x4 transform{1.0f};         // a mesh's placement
    // What a mesh command without a mesh draws.
    enum class Shape { Given, Sphere, Box } shape = Shape::Given;
};

class Gizmos {
public:
    static Color GetColor();
    static void SetColor(Color color);

    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation,
                         Vector3 scale);
    static void DrawWireMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation,
                             Vector3 scale);

    // The gizmo pass (the render pipeline runs it): collects what DrawGizmos hooks draw.
    static void BeginPass();
    static void EndPass();
    static bool InPass();
    static const std::vector<GizmoCommand>& Commands();
};

}  // namespace Engine
