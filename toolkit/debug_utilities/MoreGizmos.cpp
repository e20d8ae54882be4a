/*
 * Draws circles, cubes and squares as gizmos from three meshes that are loaded together on the
 * first draw and then reused. Each public draw call checks the loaded flag in the context's state,
 * fills that state if needed, and hands its own mesh to DrawMesh, which chooses wire or solid.
 */
#include "toolkit/debug_utilities/MoreGizmos.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Mesh.h"
#include "engine/render/Resources.h"

namespace Orlemby::DebugUtilities {

namespace {
std::shared_ptr<Engine::Mesh> Load(const std::string& format, const char* name) {
    // The format is only known at run time, hence fmt::runtime; "Meshes/Primitives/{0}" with
    // "Cube" gives "Meshes/Primitives/Cube".
    const std::string path = fmt::format(fmt::runtime(format), name);
    try {
        return Engine::Resources::LoadMesh(path);
    } catch (const std::exception& e) {
        // A missing primitive leaves that one gizmo undrawn rather than stopping the debug view.
        Engine::Log::Error(e.what());
        return nullptr;
    }
}
}  // namespace

// Per context, as the meshes it loads are (each carries its device's uploads).
MoreGizmos::Meshes& MoreGizmos::State() {
    return Engine::Context::Current().Get<Meshes>();
}

void MoreGizmos::LoadMeshes() {
    Meshes& m = State();
    // Must be set before the loads below, which build their paths from it.
    m._resourcesPath = "Meshes/Primitives/{0}";
    m._circle = Load(m._resourcesPath, "Circle");
    m._cube = Load(m._resourcesPath, "Cube");
    m._square = Load(m._resourcesPath, "Square");
    // Set even when a load failed, so a missing mesh is logged once and not looked up again on
    // every draw.
    m._loaded = true;
}

void MoreGizmos::DrawMesh(const std::shared_ptr<Engine::Mesh>& mesh, Engine::Vector3 position,
                          Engine::Quaternion rotation, Engine::Vector3 scale, bool wire) {
    // Null when Load caught an error.
    if (!mesh) return;
    if (wire)
        Engine::Gizmos::DrawWireMesh(mesh, position, rotation, scale);
    else
        Engine::Gizmos::DrawMesh(mesh, position, rotation, scale);
}

void MoreGizmos::DrawCircle(Engine::Vector3 position, Engine::Quaternion rotation, float radius, bool wire) {
    if (!State()._loaded) LoadMeshes();
    // Scale is a diameter: radius 3 gives {6, 6, 1}.
    DrawMesh(State()._circle, position, rotation, {2 * radius, 2 * radius, 1}, wire);
}

void MoreGizmos::DrawCube(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                          bool wire) {
    if (!State()._loaded) LoadMeshes();
    DrawMesh(State()._cube, position, rotation, scale, wire);
}

void MoreGizmos::DrawSquare(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                            bool wire) {
    if (!State()._loaded) LoadMeshes();
    DrawMesh(State()._square, position, rotation, scale, wire);
}

}  // namespace Orlemby::DebugUtilities
