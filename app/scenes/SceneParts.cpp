/*
 * Turns short calls into finished scene objects: each helper creates an object or takes one, adds
 * its components, sets them up and returns the part the caller goes on to wire. The larger UI
 * helpers rest on the smaller ones, so a button is a rect and an image with a text child, and a
 * window is a canvas carrying a WindowUI. Settings of the toolkit components are applied by field
 * name.
 */
#include "app/scenes/SceneParts.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

namespace App::SceneParts {

using Engine::SceneObject;
using Engine::Vector2;

namespace {
// 15 up and 9 back along z, so the view tilts down by about 59 degrees (atan of 15/9).
const Engine::Vector3 kCameraOffset{0, 15, -9};
}  // namespace

Engine::Camera& AddGameCamera(Engine::Scene& scene, Engine::Vector3 lookAt) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(lookAt + kCameraOffset);
    // Turned only after it is moved, since the direction depends on where the camera stands.
    cameraObject.GetTransform().LookAt(lookAt);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(50);
    return camera;
}

// Only x and z are switched on, so the height is left to AddGameCamera. Call it once per camera,
// as each call adds another Follow, and before BuildWindows, which looks that component up on the
// camera for the manager.
void FollowWithCamera(Engine::Camera& camera, Engine::Transform& target) {
    auto& follow = camera.Object().AddComponent<Orlemby::Miscellaneous::Follow>();
    Engine::Fields::Apply(follow, {{"_target", static_cast<Engine::Object*>(&target)},
                                   {"_followX", true},
                                   {"_xOptions.SmoothTime", 0.2f},
                                   {"_followZ", true},
                                   {"_zOptions.SmoothTime", 0.2f}});
}

std::shared_ptr<Engine::Material> MakeMaterial(const char* shader, Engine::Color color) {
    auto material = std::make_shared<Engine::Material>(shader);
    material->SetMainColor(color);
    return material;
}

Engine::MeshRenderer& AddMesh(SceneObject& o, std::shared_ptr<Engine::Mesh> mesh,
                              std::shared_ptr<Engine::Material> material) {
    // Both pointers are shared, so one mesh or material can serve many objects; a change to a
    // shared material then shows on each of them.
    o.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
    auto& renderer = o.AddComponent<Engine::MeshRenderer>();
    renderer.SetMaterial(std::move(material));
    return renderer;
}

Engine::RectTransform& Rect(SceneObject& o, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    auto& rect = o.AddComponent<Engine::RectTransform>();
    // The one anchor serves as both corners, so the element keeps its size instead of stretching
    // with the parent. With anchor {0.5, 0} and position {0, 260} the pivot sits 260 units above
    // the middle of the bottom edge. Set takes the pivot before the position, unlike this helper.
    rect.Set(anchor, anchor, pivot, position, size);
    return rect;
}

Engine::Text& AddText(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                      const std::string& text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
                      Engine::TextAnchor alignment, Engine::Color color) {
    auto& o = scene.CreateObject(name, &parent.GetTransform());
    Rect(o, anchor, position, size);
    auto& label = o.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

Engine::Button& AddButton(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                          const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                          Engine::Color color) {
    auto& o = scene.CreateObject(name, &parent.GetTransform());
    Rect(o, anchor, position, size);
    o.AddComponent<Engine::Image>().SetColor(color);
    auto& button = o.AddComponent<Engine::Button>();
    // The label has to stay the button's first child: the pause window finds its sound label with
    // GetChild(0).
    AddText(scene, o, "Label", text, {0.5f, 0.5f}, {0, 0}, size, 60);
    return button;
}

SceneObject& AddCanvas(Engine::Scene& scene, const std::string& name, int order) {
    auto& o = scene.CreateObject(name);
    o.AddComponent<Engine::Canvas>().SetSortingOrder(order);
    return o;
}

// The window's object comes back through the last argument, which is written without a check and
// so must not be null.
Orlemby::UI::WindowUI& AddWindow(Engine::Scene& scene, const std::string& name, int order, bool closeOnStart,
                                 SceneObject** object) {
    auto& o = AddCanvas(scene, name, order);
    auto& window = o.AddComponent<Orlemby::UI::WindowUI>();
    Engine::Fields::Apply(window, {{"_closeWindowOnStart", closeOnStart}});
    *object = &o;
    return window;
}

SceneObject& AddPanel(Engine::Scene& scene, SceneObject& parent, Vector2 size, Engine::Color color) {
    auto& panel = scene.CreateObject("Panel", &parent.GetTransform());
    Rect(panel, {0.5f, 0.5f}, {0, 0}, size);
    panel.AddComponent<Engine::Image>().SetColor(color);
    return panel;
}

}  // namespace App::SceneParts
