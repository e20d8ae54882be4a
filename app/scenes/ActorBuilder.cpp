#include "app/scenes/ActorBuilder.h"

#include <fmt/format.h>
#include <iterator>
#include <memory>
#include <string>

#include "app/scenes/PresentationBuilder.h"
#include "engine/core/Context.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/GamertagManager.h"
#include "game/Hider.h"
#include "game/HiderAI.h"
#include "game/HiderPlayer.h"
#include "game/MatchTimer.h"
#include "game/NameLabel.h"
#include "game/Seeker.h"
#include "game/SeekerAI.h"
#include "game/Silhouette.h"
#include "game/VelocityAnimator.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/GrassManager.h"
#include "game/grass/HiderTransparency.h"
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/controls/SimpleCharacterControllerInput.h"
#include "toolkit/controls/TouchManager.h"

namespace App::SceneParts {

namespace {

using Engine::Object;
using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Fields::Apply;

// One colour per bot a map may list, and the player's own (its stand-in's too).
const Engine::Color kBotColors[] = {
    {0.95f, 0.35f, 0.30f, 1}, {0.30f, 0.55f, 0.95f, 1}, {0.95f, 0.80f, 0.25f, 1}, {0.70f, 0.40f, 0.90f, 1},
    {0.30f, 0.85f, 0.85f, 1}, {0.95f, 0.45f, 0.70f, 1}, {0.95f, 0.95f, 0.92f, 1}, {0.35f, 0.40f, 0.50f, 1}};
// BuildActors picks a bot's colour by its spawn index, so a map may list at most this many hider
// spawns. Raising the limit without adding a colour stops the build here.
static_assert(std::size(kBotColors) == Maps::kMaxBotHiders);
const Engine::Color kPlayerColor{0.95f, 0.55f, 0.20f, 1};

// Shared by every hider of one build. The body materials are white, and each hider gets its own
// colour separately through its _color field.
struct HiderLook {
    std::shared_ptr<Engine::Material> diffuse, transparent, cage;
    std::shared_ptr<GamertagManager> gamertags;
};

// The bots' names: one list for the whole run (its context), so names come round again only
// once all were used.
struct RunGamertags {
    // The initializer fills the list, so a RunGamertags is ready with its sixteen names as soon as
    // it is constructed.
    std::shared_ptr<GamertagManager> list = [] {
        auto g = std::make_shared<GamertagManager>();
        g->SetAssetName("Gamertags");
        Engine::Fields::Set(*g, "_gamertags",
                            std::vector<std::string>{"Fern", "Moss", "Reed", "Sorrel", "Clover", "Yarrow",
                                                     "Thistle", "Bramble", "Nettle", "Sedge", "Rush",
                                                     "Heather", "Tansy", "Burdock", "Chicory", "Vetch"});
        return g;
    }();
};
// Hands out shared ownership of the same list, so building another scene in the same context goes
// on with it and does not start afresh.
std::shared_ptr<GamertagManager> Gamertags() {
    return Engine::Context::Current().Get<RunGamertags>().list;
}

// A hider at p: body, cage, caught effect, detector, transparency and trail.
Hider& BuildHider(Engine::Scene& scene, const std::string& name, Vector2 p, Engine::Color color,
                  const HiderLook& look, Cast& cast) {
    // The root object stands at the feet and carries the components, while the body, cage and
    // effect are children raised above it.
    auto& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(OnField(p));
    auto& body = scene.CreateObject("Body", &o.GetTransform());
    body.GetTransform().SetLocalPosition({0, 0.8f, 0});
    body.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto& renderer = AddMesh(body, Engine::Primitives::Capsule(), look.diffuse);
    auto& cage = scene.CreateObject("Cage", &o.GetTransform());
    // A centre at 1 and a height of 2 make the cage reach from the ground to 2.
    cage.GetTransform().SetLocalPosition({0, 1, 0});
    cage.GetTransform().SetLocalScale({1.4f, 2.0f, 1.4f});
    AddMesh(cage, Engine::Primitives::Box(), look.cage);
    auto& effectObject = scene.CreateObject("Caught Effect", &o.GetTransform());
    effectObject.GetTransform().SetLocalPosition({0, 1, 0});
    auto& effect = effectObject.AddComponent<Engine::ParticleEffect>();
    // Particles go from the hider's own colour to fully transparent white.
    Apply(effect, {{"_startColor", Engine::Vector4(color)}, {"_endColor", Engine::Vector4{1, 1, 1, 0}}});

    // Made before the trail and the name label, since both are given this detector.
    auto& detector = o.AddComponent<GrassDetector>();
    Apply(detector, {{"_grassManager", static_cast<Object*>(cast.grass)}});
    Apply(o.AddComponent<HiderTransparency>(), {{"_renderer", static_cast<Object*>(&renderer)}});
    AddTrail(o, detector, color);
    Apply(o.AddComponent<NameLabel>(),
          {{"_gamertags", std::static_pointer_cast<Engine::Asset>(look.gamertags)},
           {"_detector", static_cast<Object*>(&detector)}});
    // Comes after the cage, effect and renderer, as it takes references to all three. The same
    // renderer also goes to HiderTransparency and the marker, so they all work on one body mesh.
    auto& hider = o.AddComponent<Hider>();
    Apply(hider, {{"_cage", static_cast<Object*>(&cage)},
                  {"_caughtEffect", static_cast<Object*>(&effect)},
                  {"_renderer", static_cast<Object*>(&renderer)},
                  {"_color", Engine::Vector4(color)},
                  {"_diffuseTransparent", std::static_pointer_cast<Engine::Asset>(look.transparent)},
                  {"_diffuse", std::static_pointer_cast<Engine::Asset>(look.diffuse)}});
    AddHiderMarker(scene, hider, &renderer);
    return hider;
}

// Turns a plain hider into one that walks by itself, adding a touch trigger, a navigation agent
// and the AI. The player's hider is made by BuildHider alone and has none of these.
Hider& BuildBot(Engine::Scene& scene, const std::string& name, Vector2 p, Engine::Color color,
                const HiderLook& look, Cast& cast) {
    Hider& hider = BuildHider(scene, name, p, color, look, cast);
    SceneObject& o = hider.Object();
    // A kinematic trigger, so the player's hider notices touching it.
    o.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    // The sphere sits at the height of the body's centre. With its radius of 0.6 and the player
    // capsule's 0.4, a touch is noticed when the two stand 1.0 apart on level ground, a little
    // before bodies of radius 0.4 would meet at 0.8.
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

// The player's own character through walls: an overlay copy of its body, shown while hidden.
void AddSilhouette(Engine::Scene& scene, SceneObject& character, Engine::Transform& body,
                   Engine::Color color) {
    // As a child of the body, the copy takes on its position, rotation and scale.
    auto& copy = scene.CreateObject("Silhouette", &body);
    auto& renderer = AddMesh(copy, Engine::Primitives::Capsule(), MakeMaterial("Unlit/Overlay", color));
    // Starts switched off, and the Silhouette component receives the renderer to work with. The
    // height is read from the body's local position, 0.8 for a hider and 0.9 for a seeker, so the
    // body must be in place before this is called.
    renderer.SetEnabled(false);
    Apply(character.AddComponent<Silhouette>(),
          {{"_renderer", static_cast<Object*>(&renderer)}, {"_height", body.LocalPosition().y}});
}

// The part both seekers share. It adds nothing that moves them: the caller attaches drag control
// or an agent.
Seeker& BuildSeekerBody(Engine::Scene& scene, const std::string& name, Vector2 p, Cast& cast) {
    auto& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(OnField(p));
    // Must stay the first child of the seeker, because BuildActors finds it again with
    // GetChild(0).
    auto& body = scene.CreateObject("Body", &o.GetTransform());
    body.GetTransform().SetLocalPosition({0, 0.9f, 0});
    AddMesh(body, Engine::Primitives::Capsule(), MakeMaterial("Lit/Diffuse", {0.15f, 0.15f, 0.2f, 1}));
    auto& eyes = scene.CreateObject("Visor", &body.GetTransform());
    eyes.GetTransform().SetLocalPosition({0, 0.5f, 0.4f});
    eyes.GetTransform().SetLocalScale({0.7f, 0.2f, 0.3f});
    AddMesh(eyes, Engine::Primitives::Box(), MakeMaterial("Unlit/Color", {1, 0.9f, 0.3f, 1}));
    auto& seeker = o.AddComponent<Seeker>();
    // Both seekers get the same countdown text and container. The forward reference is the body
    // and not the root, since the body is what AddTurning is given to turn.
    Apply(seeker, {{"_countdownText", static_cast<Object*>(cast.countdown)},
                   {"_messageContainer", static_cast<Object*>(cast.countdownContainer)},
                   {"_forwardReference", static_cast<Object*>(&body.GetTransform())}});
    return seeker;
}
}  // namespace

// Makes a character a physical body steered by dragging. The caller must have set the cast's touch
// manager and input plane. Only the speed differs between callers; the other steering values are
// shared.
Orlemby::Controls::SimpleCharacterControllerInput& AddDragControl(Engine::Scene& scene, SceneObject& o,
                                                                  float speed, Cast& cast) {
    auto& body = o.AddComponent<Engine::RigidBody>();
    // Without this, contacts could tip the capsule over. Turning is left to the visible body, a
    // child of this object.
    body.SetFreezeRotation(true);
    // Smooths the drawn position between physics steps, which need not fall together with rendered
    // frames.
    body.SetInterpolation(Engine::RigidBodyInterpolation::Interpolate);
    auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
    // A centre at 0.9 and a height of 1.8 put the capsule's lower end at the object's origin, the
    // feet.
    capsule.SetCenter({0, 0.9f, 0});
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    Apply(o.AddComponent<Orlemby::Controls::SimpleCharacterController>(),
          {{"_baseSpeed", speed},
           {"_secondsToBaseSpeed", Steering::kSecondsToBaseSpeed},
           {"_secondsToStop", Steering::kSecondsToStop}});
    // Added after the body, so the body remains the first child.
    auto& marker = scene.CreateObject("Drag Target", &o.GetTransform());
    marker.GetTransform().SetLocalPosition({0, 0, 1});
    auto& input = o.AddComponent<Orlemby::Controls::SimpleCharacterControllerInput>();
    Apply(input, {{"_touchManager", static_cast<Object*>(cast.touch)},
                  {"_inputPlaneOrigin", static_cast<Object*>(cast.inputPlane)},
                  {"_target", static_cast<Object*>(&marker.GetTransform())},
                  {"_useMaxTargetExtension", true},
                  {"_maxTargetExtension", Steering::kMaxTargetExtension},
                  {"_sensitivity", Steering::kSensitivity}});
    return input;
}

// Adds the motion look and sets its turn rate on top. In a round both seekers get it.
VelocityAnimator& AddTurning(SceneObject& character, Engine::Transform& body) {
    auto& motion = AddMotionLook(character, body);
    Apply(motion, {{"_rotationSpeed", Steering::kTurnRate}});
    return motion;
}

void BuildActors(Engine::Scene& scene, const Maps::MapData& map, Cast& cast) {
    HiderLook look{MakeMaterial("Lit/Diffuse", Engine::Colors::White),
                   MakeMaterial("Transparent/Diffuse", Engine::Colors::White),
                   MakeMaterial("Transparent/Diffuse", {0.85f, 0.85f, 0.9f, 1}), Gamertags()};
    // The cage's colour has an alpha of 1, so its see-through look is set by this property.
    look.cage->SetFloat("_Alpha", 0.45f);

    // Names count from 1 and colours from 0: the first spawn gives "Hider 1" with kBotColors[0].
    for (size_t i = 0; i < map.hiderSpawns.size(); ++i)
        cast.bots.push_back(
            &BuildBot(scene, fmt::format("Hider {}", i + 1), map.hiderSpawns[i], kBotColors[i], look, cast));
    // Stands at the player's spawn in the player's colour. It is kept out of cast.bots, so the
    // list given to the AI seeker does not contain it.
    cast.replacement = &BuildBot(scene, "Hider Stand-in", map.playerSpawn, kPlayerColor, look, cast);

    cast.player = &BuildHider(scene, "Player Hider", map.playerSpawn, kPlayerColor, look, cast);
    SceneObject& player = cast.player->Object();
    // BuildHider has already set up the label and the detector, so these calls change single
    // fields of existing components.
    Apply(*player.GetComponent<NameLabel>(), {{"_name", std::string("You")}, {"_showInGrass", true}});
    // The player's own hider is checked four times as often as a bot: at a run, 0.2 s is a unit
    // of ground, and its "Hidden"/"Exposed" would trail the picture by that much.
    Apply(*player.GetComponent<GrassDetector>(), {{"_holeCheckMaxWait", 0.05f}});
    cast.hiderInput = &AddDragControl(scene, player, Steering::kHiderSpeed, cast);
    cast.hiderInput->SetEnabled(false);  // switched on by the role choice
    player.AddComponent<HiderPlayer>();
    const Engine::Color own = kPlayerColor;
    // Looked up by name, as BuildHider returns only the hider and not its body.
    AddSilhouette(scene, player, player.GetTransform().Find("Body")->Object().GetTransform(),
                  {own.r, own.g, own.b, 0.5f});
    // Switched off once it is fully assembled. The pointers in the cast and in SeekerAI still
    // refer to it while it is inactive.
    player.SetActive(false);

    cast.seeker = &BuildSeekerBody(scene, "Seeker", map.seekerSpawn, cast);
    cast.seekerInput = &AddDragControl(scene, cast.seeker->Object(), Steering::kSeekerSpeed, cast);
    // Child 0 is the body. The drag marker was added after it, and the silhouette goes beneath the
    // body, so neither shifts this index.
    AddTurning(cast.seeker->Object(), cast.seeker->GetTransform().GetChild(0));
    AddSilhouette(scene, cast.seeker->Object(), cast.seeker->GetTransform().GetChild(0),
                  {0.6f, 0.65f, 1, 0.5f});

    // Shares the other seeker's spawn point but moves by a navigation agent, so it gets no drag
    // control, rigid body or capsule here.
    cast.aiSeeker = &BuildSeekerBody(scene, "AI Seeker", map.seekerSpawn, cast);
    SceneObject& ai = cast.aiSeeker->Object();
    auto& agent = ai.AddComponent<Engine::NavAgent>();
    agent.SetRadius(0.4f);
    agent.SetAcceleration(20);
    agent.SetAngularSpeed(720);
    AddTurning(ai, ai.GetTransform().GetChild(0));
    auto& seekerAI = ai.AddComponent<SeekerAI>();
    // The player's hider and the bots must exist by now, as they are passed as the ones to look
    // for.
    Apply(seekerAI, {{"_player", static_cast<Object*>(cast.player)},
                     {"_bots", Engine::ObjectList{cast.bots}},
                     {"_timer", static_cast<Object*>(cast.timer)}});
    // The chase is started by the seeker's own event, so building the AI does not set it off.
    cast.aiSeeker->OnStartSeeking().Add(&seekerAI, &SeekerAI::StartChasing);
    // Of all the actors built here, only this one and the player's hider are left inactive.
    ai.SetActive(false);
}

}  // namespace App::SceneParts
