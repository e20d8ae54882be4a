// The game scene, assembled from the map files: every map becomes a subtree (ground, obstacles,
// grass field with its mask, cleaners and navigation surface) that MapManager shows one at a
// time; the actors start on the spawn points of the map this load shows.

#include "app/scenes/GameScene.h"

#include "app/App.h"

#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GamertagManager.h"
#include "game/Hider.h"
#include "game/HiderAI.h"
#include "game/HiderPlayer.h"
#include "game/MapManager.h"
#include "game/MatchTimer.h"
#include "game/NameLabel.h"
#include "game/Presentation.h"
#include "game/ScreenshotHandler.h"
#include "game/Seeker.h"
#include "game/SeekerAI.h"
#include "game/VelocityAnimator.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/GrassField.h"
#include "game/grass/GrassManager.h"
#include "game/grass/HiderTrail.h"
#include "game/grass/HiderTransparency.h"
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

namespace App {

namespace {

using Engine::Object;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Fields::Apply;

const Vector3 kCameraOffset{0, 15, -9};
const Engine::Color kHiderColors[] = {{0.95f, 0.35f, 0.30f, 1}, {0.30f, 0.55f, 0.95f, 1},
                                      {0.95f, 0.80f, 0.25f, 1}, {0.70f, 0.40f, 0.90f, 1},
                                      {0.30f, 0.85f, 0.85f, 1}, {0.95f, 0.55f, 0.20f, 1}};

Vector3 OnField(Vector2 p, float y = 0) {
    return {p.x, y, p.y};
}

std::shared_ptr<Engine::Material> MakeMaterial(const char* shader, Engine::Color color) {
    auto material = std::make_shared<Engine::Material>(shader);
    material->SetMainColor(color);
    return material;
}

Engine::MeshRenderer& AddMesh(SceneObject& o, std::shared_ptr<Engine::Mesh> mesh,
                              std::shared_ptr<Engine::Material> material) {
    o.AddComponent<Engine::MeshFilter>().SetMesh(std::move(mesh));
    auto& renderer = o.AddComponent<Engine::MeshRenderer>();
    renderer.SetMaterial(std::move(material));
    return renderer;
}

// Everything the actors and the UI need to be wired to, filled in as the scene is built.
struct Cast {
    Engine::Camera* camera = nullptr;
    Orlemby::Controls::TouchManager* touch = nullptr;
    Engine::Transform* inputPlane = nullptr;
    GrassManager* grass = nullptr;  // of the map this load shows
    MatchTimer* timer = nullptr;
    Engine::Text* countdown = nullptr;
    SceneObject* countdownContainer = nullptr;
    std::vector<Object*> bots;
    Hider* player = nullptr;
    Hider* replacement = nullptr;
    Seeker* seeker = nullptr;
    Seeker* aiSeeker = nullptr;
    Orlemby::Controls::SimpleCharacterControllerInput* seekerInput = nullptr;
    Orlemby::Controls::SimpleCharacterControllerInput* hiderInput = nullptr;
    GameManager* manager = nullptr;
    ScreenshotHandler* screenshots = nullptr;
};

// ---- maps ----------------------------------------------------------------------------------

SceneObject& BuildMap(Engine::Scene& scene, const Maps::MapData& map, bool shown, Cast& cast) {
    auto& root = scene.CreateObject(map.name);
    const float w = static_cast<float>(map.field.x), l = static_cast<float>(map.field.y);

    auto& ground = scene.CreateObject("Ground", &root.GetTransform());
    ground.GetTransform().SetPosition({w * 0.5f, -0.5f, l * 0.5f});
    ground.GetTransform().SetLocalScale({w, 1, l});
    ground.AddComponent<Engine::BoxCollider>();
    // The land around the field, so the camera never looks past the world's edge.
    auto& land = scene.CreateObject("Surroundings", &root.GetTransform());
    land.GetTransform().SetPosition({w * 0.5f, -0.05f, l * 0.5f});
    land.GetTransform().SetLocalScale({(w + 60) / 10, 1, (l + 60) / 10});
    AddMesh(land, Engine::Primitives::Plane(), MakeMaterial("Lit/Diffuse", map.colors.ground * 0.8f));

    // Edges keep the rigid-body characters on the field; the agents have the mesh's edge.
    const float edgeHeight = 3, thickness = 1;
    const struct {
        Vector3 center, size;
    } edges[] = {
        {{w * 0.5f, edgeHeight * 0.5f, -thickness * 0.5f}, {w + 2 * thickness, edgeHeight, thickness}},
        {{w * 0.5f, edgeHeight * 0.5f, l + thickness * 0.5f}, {w + 2 * thickness, edgeHeight, thickness}},
        {{-thickness * 0.5f, edgeHeight * 0.5f, l * 0.5f}, {thickness, edgeHeight, l}},
        {{w + thickness * 0.5f, edgeHeight * 0.5f, l * 0.5f}, {thickness, edgeHeight, l}}};
    for (const auto& e : edges) {
        auto& edge = scene.CreateObject("Edge", &root.GetTransform());
        edge.GetTransform().SetPosition(e.center);
        edge.GetTransform().SetLocalScale(e.size);
        edge.AddComponent<Engine::BoxCollider>();
        edge.AddComponent<Engine::NavMeshObstacle>();
    }

    auto wallMaterial = MakeMaterial("Lit/Diffuse", map.colors.wall);
    auto crateMaterial = MakeMaterial("Lit/Diffuse", map.colors.crate);
    for (size_t i = 0; i < map.obstacles.size(); ++i) {
        const Maps::Obstacle& ob = map.obstacles[i];
        auto& o = scene.CreateObject(
            fmt::format("{} {}", ob.kind == Maps::ObstacleKind::Wall ? "Wall" : "Crate", i),
            &root.GetTransform());
        o.GetTransform().SetPosition(OnField(ob.center, ob.size.y * 0.5f));
        o.GetTransform().SetRotation(Engine::Math::Euler(0, ob.rotation, 0));
        o.GetTransform().SetLocalScale(ob.size);
        o.AddComponent<Engine::BoxCollider>();
        o.AddComponent<Engine::NavMeshObstacle>();
        AddMesh(o, Engine::Primitives::Box(),
                ob.kind == Maps::ObstacleKind::Wall ? wallMaterial : crateMaterial);
    }

    // The grass field draws from its hole mask; the cleaners lay the map's patches into it.
    GrassField::Settings settings;
    settings.fieldSize = map.field;
    settings.grassColor = map.colors.grass;
    settings.holeColor = map.colors.ground;
    auto patch = [](const Maps::Patch& p, bool grass) {
        GrassField::Patch out;
        out.center = p.center;
        out.disc = p.radius > 0;
        out.size = out.disc ? Vector2{p.radius * 2, p.radius * 2} : p.size;
        out.grass = grass;
        return out;
    };
    for (const auto& g : map.grass) settings.patches.push_back(patch(g, true));
    for (const auto& c : map.clearings) settings.patches.push_back(patch(c, false));
    const GrassField::Rig rig = GrassField::Build(scene, settings, &root.GetTransform());

    auto& surface = root.AddComponent<Engine::NavMeshSurface>();
    Apply(surface, {{"_agentRadius", 0.5f}});

    if (shown) cast.grass = rig.manager;
    root.SetActive(false);  // MapManager shows the one of this load
    return root;
}

// ---- actors --------------------------------------------------------------------------------

struct HiderLook {
    std::shared_ptr<Engine::Material> diffuse, transparent, cage;
    std::shared_ptr<GamertagManager> gamertags;
};

// The bots' names: one list for the whole run, so names come round again only once all were used.
std::shared_ptr<GamertagManager> Gamertags() {
    static const std::shared_ptr<GamertagManager> gamertags = [] {
        auto g = std::make_shared<GamertagManager>();
        g->SetAssetName("Gamertags");
        Engine::Fields::Set(*g, "_gamertags",
                            std::vector<std::string>{"Fern", "Moss", "Reed", "Sorrel", "Clover", "Yarrow",
                                                     "Thistle", "Bramble", "Nettle", "Sedge", "Rush",
                                                     "Heather", "Tansy", "Burdock", "Chicory", "Vetch"});
        return g;
    }();
    return gamertags;
}

// A hider at p: body, cage, caught effect, detector, transparency and trail.
Hider& BuildHider(Engine::Scene& scene, const std::string& name, Vector2 p, Engine::Color color,
                  const HiderLook& look, Cast& cast) {
    auto& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(OnField(p));
    auto& body = scene.CreateObject("Body", &o.GetTransform());
    body.GetTransform().SetLocalPosition({0, 0.8f, 0});
    body.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto& renderer = AddMesh(body, Engine::Primitives::Capsule(), look.diffuse);
    auto& cage = scene.CreateObject("Cage", &o.GetTransform());
    cage.GetTransform().SetLocalPosition({0, 1, 0});
    cage.GetTransform().SetLocalScale({1.4f, 2.0f, 1.4f});
    AddMesh(cage, Engine::Primitives::Box(), look.cage);
    auto& effectObject = scene.CreateObject("Caught Effect", &o.GetTransform());
    effectObject.GetTransform().SetLocalPosition({0, 1, 0});
    auto& effect = effectObject.AddComponent<Engine::ParticleEffect>();
    Apply(effect, {{"_startColor", Engine::Vector4(color)}, {"_endColor", Engine::Vector4{1, 1, 1, 0}}});

    auto& detector = o.AddComponent<GrassDetector>();
    Apply(detector, {{"_grassManager", static_cast<Object*>(cast.grass)}});
    Apply(o.AddComponent<HiderTransparency>(), {{"_renderer", static_cast<Object*>(&renderer)}});
    Presentation::AddTrail(o, detector, color);
    Apply(o.AddComponent<NameLabel>(),
          {{"_gamertags", std::static_pointer_cast<Engine::Asset>(look.gamertags)},
           {"_detector", static_cast<Object*>(&detector)}});
    auto& hider = o.AddComponent<Hider>();
    Apply(hider, {{"_cage", static_cast<Object*>(&cage)},
                  {"_caughtEffect", static_cast<Object*>(&effect)},
                  {"_renderer", static_cast<Object*>(&renderer)},
                  {"_color", Engine::Vector4(color)},
                  {"_diffuseTransparent", std::static_pointer_cast<Engine::Asset>(look.transparent)},
                  {"_diffuse", std::static_pointer_cast<Engine::Asset>(look.diffuse)}});
    return hider;
}

Hider& BuildBot(Engine::Scene& scene, const std::string& name, Vector2 p, Engine::Color color,
                const HiderLook& look, Cast& cast) {
    Hider& hider = BuildHider(scene, name, p, color, look, cast);
    SceneObject& o = hider.Object();
    // A kinematic trigger, so the player's hider notices touching it.
    o.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    auto& trigger = o.AddComponent<Engine::SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0, 0.8f, 0});
    trigger.SetRadius(0.6f);
    auto& agent = o.AddComponent<Engine::NavAgent>();
    agent.SetRadius(0.4f);
    agent.SetAcceleration(20);
    agent.SetAngularSpeed(540);
    o.AddComponent<HiderAI>();
    return hider;
}

// A character the finger steers: rigid body, capsule, controller and its drag input.
Orlemby::Controls::SimpleCharacterControllerInput& AddDragControl(Engine::Scene& scene, SceneObject& o,
                                                                  float speed, Cast& cast) {
    auto& body = o.AddComponent<Engine::RigidBody>();
    body.SetFreezeRotation(true);
    body.SetInterpolation(Engine::RigidBodyInterpolation::Interpolate);
    auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    Apply(o.AddComponent<Orlemby::Controls::SimpleCharacterController>(), {{"_baseSpeed", speed}});
    auto& marker = scene.CreateObject("Drag Target", &o.GetTransform());
    marker.GetTransform().SetLocalPosition({0, 0, 1});
    auto& input = o.AddComponent<Orlemby::Controls::SimpleCharacterControllerInput>();
    Apply(input, {{"_touchManager", static_cast<Object*>(cast.touch)},
                  {"_inputPlaneOrigin", static_cast<Object*>(cast.inputPlane)},
                  {"_target", static_cast<Object*>(&marker.GetTransform())},
                  {"_useMaxTargetExtension", true},
                  {"_maxTargetExtension", 1.5f}});
    return input;
}

Seeker& BuildSeekerBody(Engine::Scene& scene, const std::string& name, Vector2 p, Cast& cast) {
    auto& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(OnField(p));
    auto& body = scene.CreateObject("Body", &o.GetTransform());
    body.GetTransform().SetLocalPosition({0, 0.9f, 0});
    AddMesh(body, Engine::Primitives::Capsule(), MakeMaterial("Lit/Diffuse", {0.15f, 0.15f, 0.2f, 1}));
    auto& eyes = scene.CreateObject("Visor", &body.GetTransform());
    eyes.GetTransform().SetLocalPosition({0, 0.5f, 0.4f});
    eyes.GetTransform().SetLocalScale({0.7f, 0.2f, 0.3f});
    AddMesh(eyes, Engine::Primitives::Box(), MakeMaterial("Unlit/Color", {1, 0.9f, 0.3f, 1}));
    auto& seeker = o.AddComponent<Seeker>();
    Apply(seeker, {{"_countdownText", static_cast<Object*>(cast.countdown)},
                   {"_messageContainer", static_cast<Object*>(cast.countdownContainer)},
                   {"_forwardReference", static_cast<Object*>(&body.GetTransform())}});
    return seeker;
}

void BuildActors(Engine::Scene& scene, const Maps::MapData& map, Cast& cast) {
    HiderLook look{MakeMaterial("Lit/Diffuse", Engine::Colors::White),
                   MakeMaterial("Transparent/Diffuse", Engine::Colors::White),
                   MakeMaterial("Transparent/Diffuse", {0.85f, 0.85f, 0.9f, 1}), Gamertags()};
    look.cage->SetFloat("_Alpha", 0.45f);

    for (int i = 0; i < Maps::kBotHiders; ++i)
        cast.bots.push_back(&BuildBot(scene, fmt::format("Hider {}", i + 1),
                                      map.hiderSpawns[static_cast<size_t>(i)], kHiderColors[i], look, cast));
    cast.replacement = &BuildBot(scene, "Hider Stand-in", map.playerSpawn, kHiderColors[5], look, cast);

    cast.player = &BuildHider(scene, "Player Hider", map.playerSpawn, kHiderColors[5], look, cast);
    SceneObject& player = cast.player->Object();
    Apply(*player.GetComponent<NameLabel>(), {{"_name", std::string("You")}, {"_showInGrass", true}});
    cast.hiderInput = &AddDragControl(scene, player, 5, cast);
    cast.hiderInput->SetEnabled(false);  // switched on by the role choice
    player.AddComponent<HiderPlayer>();
    player.SetActive(false);

    cast.seeker = &BuildSeekerBody(scene, "Seeker", map.seekerSpawn, cast);
    cast.seekerInput = &AddDragControl(scene, cast.seeker->Object(), 6, cast);
    Presentation::AddMotionLook(cast.seeker->Object(), cast.seeker->GetTransform().GetChild(0));

    cast.aiSeeker = &BuildSeekerBody(scene, "AI Seeker", map.seekerSpawn, cast);
    SceneObject& ai = cast.aiSeeker->Object();
    auto& agent = ai.AddComponent<Engine::NavAgent>();
    agent.SetRadius(0.4f);
    agent.SetAcceleration(20);
    agent.SetAngularSpeed(720);
    Presentation::AddMotionLook(ai, ai.GetTransform().GetChild(0));
    auto& seekerAI = ai.AddComponent<SeekerAI>();
    Apply(seekerAI, {{"_player", static_cast<Object*>(cast.player)},
                     {"_bots", Engine::ObjectList{cast.bots}},
                     {"_timer", static_cast<Object*>(cast.timer)}});
    cast.aiSeeker->OnStartSeeking().Add(&seekerAI, &SeekerAI::StartChasing);
    ai.SetActive(false);
}

// ---- UI ------------------------------------------------------------------------------------

Engine::RectTransform& Rect(SceneObject& o, Vector2 anchor, Vector2 position, Vector2 size,
                            Vector2 pivot = {0.5f, 0.5f}) {
    auto& rect = o.AddComponent<Engine::RectTransform>();
    rect.Set(anchor, anchor, pivot, position, size);
    return rect;
}

Engine::Text& AddText(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                      const std::string& text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
                      Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                      Engine::Color color = Engine::Colors::White) {
    auto& o = scene.CreateObject(name, &parent.GetTransform());
    Rect(o, anchor, position, size);
    auto& label = o.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

Engine::Text& AddLabel(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                       const std::string& text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
                       Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter,
                       Engine::Color color = Engine::Colors::White) {
    return AddText(scene, parent, name, text, anchor, position, size, fontSize, alignment, color);
}

Engine::Button& AddButton(Engine::Scene& scene, SceneObject& parent, const std::string& name,
                          const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                          Engine::Color color) {
    auto& o = scene.CreateObject(name, &parent.GetTransform());
    Rect(o, anchor, position, size);
    o.AddComponent<Engine::Image>().SetColor(color);
    auto& button = o.AddComponent<Engine::Button>();
    AddText(scene, o, "Label", text, {0.5f, 0.5f}, {0, 0}, size, 60);
    return button;
}

SceneObject& AddCanvas(Engine::Scene& scene, const std::string& name, int order) {
    auto& o = scene.CreateObject(name);
    o.AddComponent<Engine::Canvas>().SetSortingOrder(order);
    return o;
}

Orlemby::UI::WindowUI& AddWindow(Engine::Scene& scene, const std::string& name, int order, bool closeOnStart,
                                 SceneObject** object) {
    auto& o = AddCanvas(scene, name, order);
    auto& window = o.AddComponent<Orlemby::UI::WindowUI>();
    Apply(window, {{"_closeWindowOnStart", closeOnStart}});
    *object = &o;
    return window;
}

SceneObject& AddPanel(Engine::Scene& scene, SceneObject& parent, Vector2 size, Engine::Color color) {
    auto& panel = scene.CreateObject("Panel", &parent.GetTransform());
    Rect(panel, {0.5f, 0.5f}, {0, 0}, size);
    panel.AddComponent<Engine::Image>().SetColor(color);
    return panel;
}

// The HUD first: the countdown and the clock labels are wired into the seekers and the timer.
void BuildHud(Engine::Scene& scene, Cast& cast, Engine::Text*& level, Engine::Text*& left) {
    auto& hud = AddCanvas(scene, "HUD", 0);
    level = &AddLabel(scene, hud, "Level", "Level 1", {0, 1}, {200, -80}, {360, 100}, 56,
                      Engine::TextAnchor::MiddleLeft);
    left = &AddLabel(scene, hud, "Hiders Left", "x0", {1, 1}, {-140, -80}, {240, 100}, 64,
                     Engine::TextAnchor::MiddleRight);

    auto& clock = scene.CreateObject("Clock", &hud.GetTransform());
    Rect(clock, {0.5f, 1}, {0, -90}, {240, 120});
    clock.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.35f});
    auto& clockLabel = AddLabel(scene, clock, "Seconds", "30", {0.5f, 0.5f}, {0, 0}, {240, 120}, 80);
    auto& timer = scene.CreateObject("Match Timer").AddComponent<MatchTimer>();
    Apply(timer, {{"_text", static_cast<Object*>(&clockLabel)},
                  {"_timerTextContainer", static_cast<Object*>(&clock)}});
    cast.timer = &timer;

    auto& message = scene.CreateObject("Countdown", &hud.GetTransform());
    Rect(message, {0.5f, 0.62f}, {0, 0}, {800, 160});
    message.AddComponent<Engine::Image>().SetColor({0, 0, 0, 0.35f});
    cast.countdown = &AddLabel(scene, message, "Text", "", {0.5f, 0.5f}, {0, 0}, {800, 160}, 90);
    cast.countdownContainer = &message;
    message.SetActive(false);

    auto& shot =
        AddButton(scene, hud, "Screenshot", "Photo", {1, 0}, {-130, 90}, {220, 110}, {0, 0, 0, 0.4f});
    cast.screenshots = &scene.CreateObject("Screenshots").AddComponent<ScreenshotHandler>();
    Apply(*cast.screenshots, {{"_screenshotName", std::string("tallgrass")}});
    ScreenshotHandler* handler = cast.screenshots;
    shot.OnClick().Add([handler] { handler->ScreenCap(); });
}

void BuildWindows(Engine::Scene& scene, Cast& cast, Engine::Text* level, Engine::Text* left) {
    GameManager* manager = cast.manager;
    SceneObject* o = nullptr;

    auto& menu = AddWindow(scene, "Role Menu", 10, false, &o);
    AddPanel(scene, *o, {900, 700}, {0, 0, 0, 0.45f});
    AddText(scene, *o, "Title", "Tallgrass", {0.5f, 0.5f}, {0, 230}, {900, 160}, 110);
    auto& asSeeker = AddButton(scene, *o, "Play As Seeker", "Seek", {0.5f, 0.5f}, {0, 20}, {640, 150},
                               {0.85f, 0.35f, 0.25f, 1});
    auto& asHider = AddButton(scene, *o, "Play As Hider", "Hide", {0.5f, 0.5f}, {0, -180}, {640, 150},
                              {0.25f, 0.6f, 0.35f, 1});
    asSeeker.OnClick().Add([manager, &menu] {
        menu.Close();
        manager->PlayAsSeeker();
    });
    asHider.OnClick().Add([manager, &menu] {
        menu.Close();
        manager->PlayAsHider();
    });

    auto& seekerWindow = AddWindow(scene, "Seeker Window", 5, true, &o);
    AddText(scene, *o, "Hint", "Catch every hider out of the grass!", {0.5f, 0}, {0, 140}, {1000, 100}, 48);
    auto& hiderWindow = AddWindow(scene, "Hider Window", 5, true, &o);
    AddText(scene, *o, "Hint", "Stay hidden! Touch caught hiders to free them.", {0.5f, 0}, {0, 140},
            {1040, 100}, 44);

    Engine::Text* victory = nullptr;
    Engine::Text* defeat = nullptr;
    Orlemby::UI::WindowUI* ends[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        const bool win = i == 0;
        auto& window = AddWindow(scene, win ? "Won Window" : "Lost Window", 20, true, &o);
        Apply(window, {{"_openSecondsDelay", 0.3f}});
        AddPanel(scene, *o, {900, 800},
                 win ? Engine::Color{0.1f, 0.35f, 0.15f, 0.85f} : Engine::Color{0.35f, 0.1f, 0.1f, 0.85f});
        AddText(scene, *o, "Title", win ? "You won!" : "You lost", {0.5f, 0.5f}, {0, 250}, {900, 160}, 110);
        Engine::Text& msg = AddLabel(scene, *o, "Message", "", {0.5f, 0.5f}, {0, 60}, {860, 140}, 60);
        (win ? victory : defeat) = &msg;
        auto& next = AddButton(scene, *o, "Next Match", "Next match", {0.5f, 0.5f}, {0, -200}, {640, 150},
                               {0.2f, 0.2f, 0.25f, 1});
        next.OnClick().Add([manager] { manager->ReloadScene(); });
        ends[i] = &window;
    }

    std::vector<Object*> hiders = cast.bots;
    hiders.push_back(cast.replacement);
    auto asObject = [](auto* p) { return static_cast<Object*>(dynamic_cast<Object*>(p)); };
    Apply(*manager, {{"_hiders", Engine::ObjectList{hiders}},
                     {"_playerHider", asObject(cast.player)},
                     {"_playerReplacementHider", asObject(cast.replacement)},
                     {"_playerSeeker", asObject(cast.seeker)},
                     {"_playerRelacementSeeker", asObject(cast.aiSeeker)},
                     {"_seekerInput", asObject(cast.seekerInput)},
                     {"_hiderInput", asObject(cast.hiderInput)},
                     {"_input", asObject(cast.touch)},
                     {"_camera", asObject(cast.camera->GetComponent<Orlemby::Miscellaneous::Follow>())},
                     {"_timer", asObject(cast.timer)},
                     {"_gameWonWindow", asObject(ends[0])},
                     {"_gameLostWindow", asObject(ends[1])},
                     {"_seekerWindow", asObject(&seekerWindow)},
                     {"_hiderWindow", asObject(&hiderWindow)},
                     {"_victoryMessage", asObject(victory)},
                     {"_defeatMessage", asObject(defeat)},
                     {"_currentLevel", asObject(level)},
                     {"_hidersLeft", asObject(left)}});
}

}  // namespace

void BuildGameScene(Engine::Scene& scene) {
    BuildGameScene(scene, Maps::LoadAllMaps());
}

void BuildGameScene(Engine::Scene& scene, const std::vector<Maps::MapData>& maps) {
    if (maps.empty()) throw Maps::MapFileError("no maps to build the game scene from");
    // MapManager shows map (starts so far) mod count at its first frame; the actors start there.
    const int shown = MapManager::ReloadCount() % static_cast<int>(maps.size());
    const Maps::MapData& map = maps[static_cast<size_t>(shown)];
    Cast cast;

    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(OnField(map.seekerSpawn) + kCameraOffset);
    cameraObject.GetTransform().LookAt(OnField(map.seekerSpawn));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(50);
    camera.SetBackgroundColor(map.colors.sky);
    camera.SetCullingMask(~(1 << kMaskLayer));
    cast.camera = &camera;

    auto& inputObject = scene.CreateObject("Input");
    cast.touch = &inputObject.AddComponent<Orlemby::Controls::TouchManager>();
    Apply(*cast.touch, {{"_mainCamera", static_cast<Object*>(&camera)}});
    scene.CreateObject("Event System").AddComponent<Engine::EventSystem>();
    auto& plane = scene.CreateObject("Input Plane");
    cast.inputPlane = &plane.GetTransform();

    auto& light = scene.CreateObject("Sun");
    light.GetTransform().SetRotation(Engine::Math::Euler(50, -30, 0));

    std::vector<Object*> mapRoots;
    for (size_t i = 0; i < maps.size(); ++i)
        mapRoots.push_back(&BuildMap(scene, maps[i], static_cast<int>(i) == shown, cast));
    Apply(scene.CreateObject("Maps").AddComponent<MapManager>(), {{"_maps", Engine::ObjectList{mapRoots}}});

    Engine::Text* level = nullptr;
    Engine::Text* left = nullptr;
    BuildHud(scene, cast, level, left);
    BuildActors(scene, map, cast);

    auto& follow = cameraObject.AddComponent<Orlemby::Miscellaneous::Follow>();
    Apply(follow, {{"_target", static_cast<Object*>(&cast.seeker->GetTransform())},
                   {"_followX", true},
                   {"_xOptions.SmoothTime", 0.2f},
                   {"_followZ", true},
                   {"_zOptions.SmoothTime", 0.2f}});

    std::vector<Hider*> bots;
    for (Object* bot : cast.bots) bots.push_back(dynamic_cast<Hider*>(bot));
    bots.push_back(cast.replacement);
    Presentation::AddOffscreenArrow(scene, camera, cast.player, bots);
    Presentation::AddFrameRateDisplay(scene, CurrentOptions().showFps);

    cast.manager = &scene.CreateObject("Game Manager").AddComponent<GameManager>();
    BuildWindows(scene, cast, level, left);
}

}  // namespace App
