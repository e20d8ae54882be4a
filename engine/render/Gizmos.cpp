/*
 * Records debug shapes as a list of commands, kept in the current Context, to be read after the
 * pass. BeginPass empties the list and opens recording, every draw call ends in Push, and EndPass
 * closes recording but leaves the list readable. The colour is shared state that Push stamps on
 * each command, so SetColor affects later shapes only.
 */
#include "engine/render/Gizmos.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Context.h"

namespace Engine {

namespace {
struct GizmoState {
    Color color = Colors::White;
    bool inPass = false;
    std::vector<GizmoCommand> commands;
};
GizmoState& State() {
    return Context::Current().Get<GizmoState>();
}
Matrix4x4 Placement(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Read right to left: scale, then rotation, then translation, so the scale acts along the
    // shape's own axes.
    return glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(Matrix4x4(1.0f), scale);
}
void Push(GizmoCommand c) {
    GizmoState& s = State();
    if (!s.inPass) return;
    c.color = s.color;
    s.commands.push_back(std::move(c));
}
void PushShape(GizmoCommand::Kind kind, GizmoCommand::Shape shape, Vector3 center, Vector3 size) {
    GizmoCommand c{kind, {}, {}, {}, nullptr, Placement(center, QuaternionIdentity, size)};
    c.shape = shape;
    Push(std::move(c));
}
}  // namespace

Color Gizmos::GetColor() {
    return State().color;
}
void Gizmos::SetColor(Color color) {
    State().color = color;
}

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    Push({GizmoCommand::Kind::Line, {}, from, to, nullptr, Matrix4x4(1.0f)});
}

void Gizmos::DrawMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation,
                      Vector3 scale) {
    if (!mesh) return;
    Push({GizmoCommand::Kind::Mesh, {}, {}, {}, std::move(mesh), Placement(position, rotation, scale)});
}

void Gizmos::DrawWireMesh(std::shared_ptr<const Mesh> mesh, Vector3 position, Quaternion rotation,
                          Vector3 scale) {
    if (!mesh) return;
    Push({GizmoCommand::Kind::WireMesh, {}, {}, {}, std::move(mesh), Placement(position, rotation, scale)});
}

void Gizmos::DrawSphere(Vector3 center, float radius) {
    // The scale is the diameter: radius 0.5 leaves the sphere mesh at scale 1.
    PushShape(GizmoCommand::Kind::Mesh, GizmoCommand::Shape::Sphere, center, Vector3(radius * 2));
}
void Gizmos::DrawWireSphere(Vector3 center, float radius) {
    PushShape(GizmoCommand::Kind::WireMesh, GizmoCommand::Shape::Sphere, center, Vector3(radius * 2));
}
void Gizmos::DrawCube(Vector3 center, Vector3 size) {
    PushShape(GizmoCommand::Kind::Mesh, GizmoCommand::Shape::Box, center, size);
}
void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
    PushShape(GizmoCommand::Kind::WireMesh, GizmoCommand::Shape::Box, center, size);
}

void Gizmos::BeginPass() {
    GizmoState& s = State();
    s.commands.clear();
    // Without this, a colour set in the last pass, or between passes, would tint the first shapes
    // of this one.
    s.color = Colors::White;
    s.inPass = true;
}
void Gizmos::EndPass() {
    State().inPass = false;
}
bool Gizmos::InPass() {
    return State().inPass;
}
// The reference is to the live list, which the next BeginPass empties.
const std::vector<GizmoCommand>& Gizmos::Commands() {
    return State().commands;
}

}  // namespace Engine
