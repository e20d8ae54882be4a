#pragma once
// The built-in player of --autoplay: it presses the UI buttons and drags the finger through the
// real input path (scripted pointer events read by the touch manager and the drag input). As the
// seeker it runs for the nearest free hider, out of grass first; as a hider it makes for grass
// away from the seeker, stays there, and now and then ventures out to free a caught hider.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Types.h"

#include "engine/core/Transform.h"
#include "game/GameManager.h"
#include "game/Hider.h"

namespace App {

class Autoplay {
public:
    // Queues a click on the named button ("seeker", "hider", "reload") of the running scene.
    void Press(GameManager& manager, const std::string& button);
    // Called at every input poll: feeds the frame's pointer events.
    void Drive(Engine::ScriptedInput& input, const Engine::InputState& state);

private:
    struct Goal {
        bool move = false;
        Engine::Vector3 point{0};
    };
    Goal SeekerGoal(GameManager& manager, const Engine::Transform& self);
    Goal HiderGoal(GameManager& manager, const Engine::Transform& self);
    // The first corner of the navigation path toward a point that is not underfoot.
    static Engine::Vector3 Waypoint(Engine::Vector3 from, Engine::Vector3 to);
    void Steer(Engine::ScriptedInput& input, const Engine::InputState& state, const Engine::Transform& self,
               const Engine::Transform& marker, Engine::Vector3 toward);
    void Release(Engine::ScriptedInput& input, const Engine::InputState& state);

    std::deque<std::function<void(Engine::ScriptedInput&)>> _clicks;
    Engine::Ref<Hider> _rescue;        // the caught hider the player's hider goes to free
    Engine::Ref<Hider> _seekerTarget;  // the hider the seeker runs for
    float _retargetSeconds = 0;
    Engine::Vector3 _hideSpot{0};
    bool _hasHideSpot = false;
    // Spots well inside grass on the map of this load, where the player's hider may hide.
    std::vector<Engine::Vector3> _grassSpots;
    Engine::Ref<GameManager> _spotsFor;
    // The scene's game manager, looked up again only when it is gone or out of the active scene.
    Engine::Ref<GameManager> _manager;
};

}  // namespace App
