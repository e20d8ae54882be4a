// The game scene, assembled from the map files: every map becomes a subtree (ground, obstacles,
// grass field with its mask, cleaners and navigation surface) that MapManager shows one at a
// time; the actors start on the spawn points of the map this load shows.

#include "app/scenes/GameScene.h"

#include "app/App.h"

#include <memory>
#include <vector>

#include "app/scenes/ActorBuilder.h"
#include "app/scenes/HudBuilder.h"
#include "app/scenes/MapBuilder.h"
#include "app/scenes/PresentationBuilder.h"
#include "app/scenes/SceneParts.h"
#include "app/scenes/WindowsBuilder.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/CameraFraming.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/MapManager.h"
#include "game/OffscreenTargetIndicator.h"
#include "game/OffscreenTargetPicker.h"
#include "game/SaveFailureNote.h"
#include "game/Seeker.h"
#include "game/Settings.h"
#include "game/sound/SoundEffects.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/miscellaneous/Follow.h"

namespace App {

using Engine::Object;
using Engine::Fields::Apply;
using SceneParts::OnField;

namespace {
// The camera keeps the followed character in the middle of the band between the HUD's top row
// and its bottom boxes (the hint along the bottom fades, so it does not count).
void AddFraming(Engine::Camera& camera, SceneParts::Cast& cast) {
    const auto rects = [&](std::initializer_list<const char*> names) {
        std::vector<Object*> out;
        for (const char* name : names)
            if (Engine::Transform* t = cast.hud->GetTransform().Find(name))
                out.push_back(t->Object().GetComponent<Engine::RectTransform>());
        return out;
    };
    auto& framing = camera.Object().AddComponent<CameraFraming>();
    Apply(framing,
          {{"_camera", static_cast<Object*>(&camera)},
           {"_follow", static_cast<Object*>(camera.Object().GetComponent<Orlemby::Miscellaneous::Follow>())},
           {"_top", Engine::ObjectList{rects({"Level Box", "Clock", "Hiders Box"})}},
           {"_bottom", Engine::ObjectList{rects({"Screenshot", "Concealment"})}}});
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
    SceneParts::Cast cast;

    auto& camera = SceneParts::AddGameCamera(scene, OnField(map.seekerSpawn));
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
        mapRoots.push_back(&SceneParts::BuildMap(scene, maps[i], static_cast<int>(i) == shown, cast));
    Apply(scene.CreateObject("Maps").AddComponent<MapManager>(), {{"_maps", Engine::ObjectList{mapRoots}}});

    SceneParts::BuildHud(scene, map.clockSeconds, cast);
    SceneParts::BuildActors(scene, map, cast);
    for (Seeker* seeker : {cast.seeker, cast.aiSeeker})
        Apply(*seeker, {{"_countdownSeconds", map.countdownSeconds}});

    SceneParts::FollowWithCamera(camera, cast.seeker->GetTransform());

    std::vector<Hider*> bots;
    for (Object* bot : cast.bots) bots.push_back(dynamic_cast<Hider*>(bot));
    bots.push_back(cast.replacement);
    auto& arrow = SceneParts::AddOffscreenArrow(scene, camera, cast.player, bots);
    SceneParts::AddFrameRateDisplay(scene, CurrentOptions().showFps || Settings::ShowFrameRate());
    scene.CreateObject("Save Failure Note").AddComponent<SaveFailureNote>();

    cast.manager = &scene.CreateObject("Game Manager").AddComponent<GameManager>();
    Apply(scene.CreateObject("Sound Effects").AddComponent<SoundEffects>(),
          {{"_gameManager", static_cast<Object*>(cast.manager)}});
    Apply(*arrow.GetComponent<OffscreenTargetPicker>(), {{"_manager", static_cast<Object*>(cast.manager)}});
    for (CagedHiderPicker* picker : scene.FindComponents<CagedHiderPicker>(true))
        Apply(*picker, {{"_manager", static_cast<Object*>(cast.manager)}});
    SceneParts::AddSeekerReach(scene, cast.player);
    SceneParts::AddConcealmentCue(scene, *cast.hud, cast.player, cast.manager);
    SceneParts::AddFreedToast(scene, *cast.hud, bots, cast.manager);
    SceneParts::BuildWindows(scene, cast);
    AddFraming(camera, cast);
}

}  // namespace App
