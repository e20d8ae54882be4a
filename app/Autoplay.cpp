/*
 * Plays the game by turning its state into scripted pointer events, one small step per call of
 * Drive. Clicks queued by Press go out first; when none wait, Drive finds the player's seeker or
 * hider, asks SeekerGoal or HiderGoal where to go, and Steer drags the finger so that the "Drag
 * Target" marker points along the path there. Whether the finger is down is read from the
 * InputState passed in, so a press in one call can be followed by a drag in a later one. The two
 * goal methods share the _retargetSeconds countdown, which keeps them from choosing anew on each
 * call.
 */
#include "app/Autoplay.h"

#include "app/SceneButtons.h"
#include "app/scenes/ActorBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/MapManager.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "game/grass/GrassDetector.h"
#include "game/maps/MapData.h"

namespace App {

namespace {
using Engine::Vector2;
using Engine::Vector3;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Points of the shown map whose whole neighbourhood is grass, away from obstacles.
std::vector<Vector3> GrassSpots(GameManager& manager) {
    // Loaded on the first call and kept for the life of the process, so a later rebuild of the
    // spots only scans the grid.
    static const std::vector<Maps::MapData> maps = Maps::LoadAllMaps();
    const MapManager* mapManager = manager.GetScene().FindComponent<MapManager>();
    if (!mapManager || mapManager->ActiveMapIndex() < 0 ||
        mapManager->ActiveMapIndex() >= static_cast<int>(maps.size()))
        return {};
    const Maps::MapData& map = maps[static_cast<size_t>(mapManager->ActiveMapIndex())];
    std::vector<Vector3> spots;
    // Whole-number grid points strictly inside the field: a width of 10 tries x from 1 to 9.
    for (int x = 1; x < map.field.x; ++x)
        for (int z = 1; z < map.field.y; ++z) {
            const Vector2 p{static_cast<float>(x), static_cast<float>(z)};
            bool inside = true;
            // Eight samples on a circle of radius 1, 45 degrees apart, stopping at the first one
            // outside grass. The centre itself is tested below.
            for (int k = 0; k < 8 && inside; ++k) {
                const float angle = static_cast<float>(k) * Engine::Math::Pi / 4;
                inside = map.GrassAt(p + Vector2{std::cos(angle), std::sin(angle)});
            }
            for (const auto& o : map.obstacles) inside = inside && !o.Covers(p, 0.8f);
            if (inside && map.GrassAt(p)) spots.push_back({p.x, 0, p.y});
        }
    return spots;
}

// A hider without a detector counts as standing in the open.
bool InGrass(const Hider& hider) {
    const GrassDetector* detector = hider.GrassDetector();
    return detector && detector->InGrass();
}

}  // namespace

void Autoplay::Press(GameManager& manager, const std::string& button) {
    Engine::Button* target = FindShownButton(manager.GetScene(), button);
    // A button that is missing or has no rectangle gives no point to click, so it is pressed
    // directly through PressButton and nothing is queued.
    const auto* rect = target ? target->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) {
        Engine::Log::Warning("Autoplay: button '" + std::string(ButtonName(button)) + "' is not on screen");
        PressButton(manager, button);
        return;
    }
    const Engine::Rect r = rect->ScreenRect();
    const Vector2 center{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // The centre is captured by value because the click runs in a later Drive call, after this
    // rectangle may have changed.
    _clicks.push_back([center](Engine::ScriptedInput& in) { in.PointerDown(center); });
    _clicks.push_back([](Engine::ScriptedInput& in) { in.PointerUp(); });
    // The click may start another match or role, so targets chosen before it are dropped.
    _rescue.Reset();
    _seekerTarget.Reset();
    _hasHideSpot = false;
}

void Autoplay::Release(Engine::ScriptedInput& input, const Engine::InputState& state) {
    if (state.pointer.held) input.PointerUp();
}

void Autoplay::Drive(Engine::ScriptedInput& input, const Engine::InputState& state) {
    if (!_clicks.empty()) {
        // A finger still down from steering must be lifted before a queued press can count as a
        // new one. The queue is left untouched here and moves on in a later call.
        if (state.pointer.held) {
            input.PointerUp();
            return;
        }
        _clicks.front()(input);
        _clicks.pop_front();
        return;
    }
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime || !runtime->HasScene()) return;
    GameManager* manager = _manager.Get();
    // The cached manager is used only while it is active and in the running scene; a reload brings
    // another one, which is then looked up.
    if (!manager || &manager->GetScene() != &runtime->ActiveScene() ||
        !manager->Object().ActiveInHierarchy()) {
        manager = runtime->ActiveScene().FindComponent<GameManager>();
        _manager.Reset(manager);
    }
    const Seeker* active = Seeker::Active();
    if (!manager || manager->IsGameOver() || !active) return Release(input, state);

    if (manager->PlayingAsSeeker()) {
        Seeker* self = manager->PlayerSeeker();
        // The seeker waits with the finger up until its state is Seeking. The hider's branch has
        // no such test and may move as soon as there is an active seeker.
        if (!self || active->State() != SeekerState::Seeking) return Release(input, state);
        const Goal goal = SeekerGoal(*manager, self->GetTransform());
        Engine::Transform* marker = self->GetTransform().Find("Drag Target");
        if (!goal.move || !marker) return Release(input, state);
        Steer(input, state, self->GetTransform(), *marker, goal.point);
    } else {
        Hider* self = manager->PlayerHider();
        if (!self || self->Caught()) return Release(input, state);
        const Goal goal = HiderGoal(*manager, self->GetTransform());
        Engine::Transform* marker = self->GetTransform().Find("Drag Target");
        if (!goal.move || !marker) return Release(input, state);
        Steer(input, state, self->GetTransform(), *marker, goal.point);
    }
}

Autoplay::Goal Autoplay::SeekerGoal(GameManager& manager, const Engine::Transform& self) {
    _retargetSeconds -= Engine::Time::DeltaTime();
    Hider* current = _seekerTarget.Get();
    // The choice holds for half a second unless the target is caught, gone or inactive, so the
    // seeker does not waver between two hiders at similar distances.
    if (!current || current->Caught() || !current->Object().ActiveInHierarchy() || _retargetSeconds <= 0) {
        _retargetSeconds = 0.5f;
        float best = std::numeric_limits<float>::max();
        current = nullptr;
        for (const auto& ref : manager.Hiders()) {
            Hider* h = ref.Get();
            if (!h || h->Caught() || !h->Object().ActiveInHierarchy()) continue;
            // Hiders in grass can't be caught: run for one in the open if there is one.
            const float score =
                Engine::Math::Distance(Flat(h->GetTransform().Position()), Flat(self.Position())) +
                (InGrass(*h) ? 15.0f : 0.0f);
            // With the 15 added for grass, a hider in grass 3 away scores 18: it loses to one in
            // the open at 17 but beats one at 20.
            if (score < best) {
                best = score;
                current = h;
            }
        }
        _seekerTarget.Reset(current);
    }
    if (!current) return {};
    return {true, current->GetTransform().Position()};
}

Autoplay::Goal Autoplay::HiderGoal(GameManager& manager, const Engine::Transform& self) {
    const Seeker* seeker = manager.ReplacementSeeker();
    if (!seeker) return {};
    const Vector3 me = Flat(self.Position());
    const Vector3 them = Flat(seeker->GetTransform().Position());
    // Without a timer the remaining time counts as 0, which also rules out starting a rescue
    // below.
    const float remaining = manager.Timer() ? manager.Timer()->RemainingSeconds() : 0;
    // The spots belong to one manager's map, so another manager means a new scan and a new choice.
    if (_spotsFor.Get() != &manager) {
        _spotsFor.Reset(&manager);
        _grassSpots = GrassSpots(manager);
        _hasHideSpot = false;
    }

    // Free a caught hider while the seeker is busy far from it; give up when it comes back.
    if (Hider* r = _rescue.Get();
        r && (!r->Caught() || Engine::Math::Distance(them, Flat(r->GetTransform().Position())) < 6))
        _rescue.Reset();
    if (!_rescue && remaining > 4) {
        for (const auto& ref : manager.Hiders()) {
            Hider* h = ref.Get();
            if (!h || !h->Caught() || h == manager.PlayerHider()) continue;
            const Vector3 at = Flat(h->GetTransform().Position());
            // A rescue starts with the seeker more than 9 away and ends when it comes nearer than
            // 6; the gap keeps the choice from flipping at one distance. The first hider that fits
            // is taken, not the nearest.
            if (Engine::Math::Distance(them, at) > 9 && Engine::Math::Distance(me, at) < 14) {
                _rescue.Reset(h);
                break;
            }
        }
    }
    if (Hider* r = _rescue.Get()) return {true, r->GetTransform().Position()};

    Hider* player = manager.PlayerHider();
    const bool hidden = player && InGrass(*player);
    // Hidden and at the chosen spot, or with none chosen: stay put. A hider that has reached grass
    // but not its spot keeps going to the same spot.
    if (hidden && (!_hasHideSpot || Engine::Math::Distance(me, _hideSpot) < 1.0f)) return {};
    _retargetSeconds -= Engine::Time::DeltaTime();
    if (!_hasHideSpot || (!hidden && _retargetSeconds <= 0)) {
        _retargetSeconds = 1.0f;
        _hasHideSpot = !_grassSpots.empty();
        float best = std::numeric_limits<float>::max();
        for (const Vector3& spot : _grassSpots) {
            // Lower is better: near the player, far from the seeker. A spot 5 from the player and
            // 10 from the seeker scores -2 and beats one at 3 and 4, which scores 0.2.
            const float score = Engine::Math::Distance(me, spot) - 0.7f * Engine::Math::Distance(them, spot);
            if (score < best) {
                best = score;
                _hideSpot = spot;
            }
        }
    }
    if (!_hasHideSpot) return {};
    return {true, _hideSpot};
}

// Both ends are first moved onto the navigation mesh, searching within 2 units. If that or the
// path fails, the result is the goal itself, a straight line.
Vector3 Autoplay::Waypoint(Vector3 from, Vector3 to) {
    Engine::NavMeshHit start, end;
    if (!Engine::NavMesh::SamplePosition(from, start, 2.0f) ||
        !Engine::NavMesh::SamplePosition(to, end, 2.0f))
        return to;
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(start.position, end.position, Engine::NavMesh::AllAreas, path))
        return to;
    for (const Vector3& corner : path.Corners())
        if (Engine::Math::Distance(Flat(corner), Flat(from)) > 0.5f) return corner;
    return to;
}

void Autoplay::Steer(Engine::ScriptedInput& input, const Engine::InputState& state,
                     const Engine::Transform& self, const Engine::Transform& marker, Vector3 toward) {
    const Vector3 me = self.Position();
    if (Engine::Math::Distance(Flat(me), Flat(toward)) < 0.3f) return Release(input, state);
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Vector2 rest{Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.35f};
    // The press takes this whole call; dragging starts once the state shows the finger held.
    if (!state.pointer.held) {
        input.PointerDown(rest);
        return;
    }
    const Vector3 direction = Engine::Math::Normalize(Flat(Waypoint(me, toward) - me));
    const Vector3 ground = Flat(me);
    const Vector3 now = ground + Flat(marker.LocalPosition());
    // The target at full stretch along the way; the input scales the finger's travel by its gain.
    const Vector3 wanted = ground + direction * SceneParts::Steering::kMaxTargetExtension;
    const Vector3 a = camera->WorldToScreenPoint(now);
    const Vector3 b = camera->WorldToScreenPoint(wanted);
    // The finger moves by what the marker still lacks on screen, divided by the gain: 90 pixels
    // missing at a gain of 1.5 would be 60 of finger travel. As the marker nears full stretch the
    // step shrinks to nothing.
    const Vector2 next =
        state.pointerPosition + Vector2{b.x - a.x, b.y - a.y} / SceneParts::Steering::kSensitivity;
    const float margin = 20;
    if (next.x < margin || next.y < margin || next.x > Engine::Screen::Width() - margin ||
        next.y > Engine::Screen::Height() - margin)
        return Release(input, state);  // lift and press again near the middle on the next frame
    // Moves of half a pixel or less are not sent; the finger just stays down.
    if (Engine::Math::Distance(next, state.pointerPosition) > 0.5f) input.PointerMove(next);
}

}  // namespace App
