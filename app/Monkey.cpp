/*
 * Plays at random from a seed while checking that the game stays playable. At each poll Drive
 * notes the time, updates the two stuck checks, then either continues a gesture already begun or
 * rolls for a new one. Actions draw from one generator in a fixed order, so adding, dropping or
 * moving a Chance call changes everything a seed plays afterwards. A second thread runs Watch and
 * shares just the atomic _lastFrame, the seed, and _stop, which _mutex guards.
 */
#include "app/Monkey.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/SceneButtons.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/PauseMenu.h"
#include "toolkit/controls/TouchManager.h"
#include "toolkit/ui/WindowUI.h"

namespace App {

namespace {
using Engine::KeyCode;
using Engine::Vector2;

// Milliseconds on the steady clock, so setting the system time can't make a frame look stuck.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Buttons on screen now, but Quit: the monkey plays on until its frames are done.
std::vector<Engine::Button*> ShownButtons(Engine::Scene& scene) {
    std::vector<Engine::Button*> shown;
    for (Engine::Button* b : scene.FindComponents<Engine::Button>())
        if (auto* g = b->GetComponent<Engine::Graphic>(); g && g->IsShown() && b->Object().Name() != "Quit")
            shown.push_back(b);
    return shown;
}

// On the Quit button: the monkey plays on until its frames are done.
bool OnQuit(Engine::Scene& scene, Vector2 point) {
    // Unlike ShownButtons this doesn't ask whether the button is shown; its rectangle is enough to
    // rule a point out.
    for (Engine::Button* b : scene.FindComponents<Engine::Button>())
        if (b->Object().Name() == "Quit")
            if (const auto* rect = b->GetComponent<Engine::RectTransform>();
                rect && rect->ContainsScreenPoint(point))
                return true;
    return false;
}

bool AnyWindowOpen(Engine::Scene& scene) {
    for (auto* window : scene.FindComponents<Orlemby::UI::WindowUI>())
        if (window->Object().ActiveInHierarchy()) return true;
    return false;
}
}  // namespace

// _lastFrame starts at the present time, so a first frame that never comes counts as stuck too.
// The thread starts in the body, once every member it uses is built.
Monkey::Monkey(uint64_t seed) : _seed(seed), _random(seed), _lastFrame(Now()) {
    _watchdog = std::thread([this] { Watch(); });
}

Monkey::~Monkey() {
    {
        // Setting _stop under the mutex keeps the notification from falling between Watch's test
        // of it and its sleep. The join must come before the members are destroyed, as Watch uses
        // them.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _watchdog.join();
}

void Monkey::Watch() {
    std::unique_lock lock(_mutex);
    // wait_for returns the predicate: true ends the thread, false means 250 ms passed and it is
    // time to look again. A stuck frame is thus noticed about a quarter of a second late at worst.
    while (!_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return _stop; })) {
        if (Now() - _lastFrame.load() > kNoFrameSeconds * 1000) {
            // The frame never ends, so nothing else would tell.
            std::fprintf(stderr,
                         "[error] Monkey: stuck, no frame for %d s; again with --monkey --seed %llu\n",
                         kNoFrameSeconds, static_cast<unsigned long long>(_seed));
            std::fflush(stderr);
            // The stuck thread can't be made to return from here, so the whole process ends, and
            // with a failure.
            std::abort();
        }
    }
}

Vector2 Monkey::Anywhere() {
    const Engine::Vector2Int screen = Engine::Screen::Size();
    // A braced list is evaluated from left to right, so x takes the first draw and y the second,
    // which keeps a seed's points the same.
    return {Chance() * static_cast<float>(screen.x), Chance() * static_cast<float>(screen.y)};
}

void Monkey::Drive(Engine::ScriptedInput& input, const Engine::InputState& state) {
    // Comes before the early return, so polls without a scene, as while nothing is loaded, still
    // count as frames.
    _lastFrame.store(Now());
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime || !runtime->HasScene()) return;
    Engine::Scene& scene = runtime->ActiveScene();

    // Watching: the touch input off with no window open leaves the player nothing to do.
    const auto touches = scene.FindComponents<Orlemby::Controls::TouchManager>();
    const bool inputOff = !touches.empty() && !touches.front()->IsEnabled();
    // The time has to be unbroken: one poll with the input on or a window open starts it again
    // from 0.
    _inputOffSeconds =
        inputOff && !AnyWindowOpen(scene) ? _inputOffSeconds + Engine::Time::UnscaledDeltaTime() : 0;
    if (_inputOffSeconds > kInputOffSeconds && !_toldInputOff) {
        // Reported once per monkey, as this is never cleared, even if the state ends and comes
        // back.
        _toldInputOff = true;
        Engine::Log::Error(
            fmt::format("Monkey: stuck, the touch input is off with no window open for {} s; "
                        "again with --monkey --seed {}",
                        kInputOffSeconds, _seed));
    }

    // Watching: a match that is over is left by its window's Next match button alone.
    const GameManager* manager = scene.FindComponent<GameManager>();
    const bool noWayOn = manager && manager->IsGameOver() && !FindShownButton(scene, "reload");
    // Counted in the same way: the button appearing, or a match that isn't over, sets it back to
    // 0.
    _overSeconds = noWayOn ? _overSeconds + Engine::Time::UnscaledDeltaTime() : 0;
    if (_overSeconds > kNoWayOnSeconds && !_toldOver) {
        _toldOver = true;
        Engine::Log::Error(
            fmt::format("Monkey: stuck, the match is over and no Next match button is shown "
                        "for {} s; again with --monkey --seed {}",
                        kNoWayOnSeconds, _seed));
    }

    // The second half of a tap. It takes a poll of its own, so that the game sees the pointer down
    // for a frame before it goes up.
    if (_release) {
        if (state.pointer.held) input.PointerUp();
        _release = false;
        return;
    }
    if (_dragFrames > 0) {
        // The last count lifts the finger instead of moving it: a _dragFrames of 10 gives nine
        // moves, then the release.
        if (--_dragFrames == 0) {
            input.PointerUp();
            return;
        }
        const Engine::Vector2Int screen = Engine::Screen::Size();
        Vector2 next = state.pointerPosition + _dragVelocity;
        next.x = std::clamp(next.x, 0.0f, static_cast<float>(screen.x - 1));
        next.y = std::clamp(next.y, 0.0f, static_cast<float>(screen.y - 1));
        // About one move in ten changes direction. next is already computed, so the new velocity
        // counts from the following poll.
        if (Chance() < 0.1f) _dragVelocity = {Chance() * 40 - 20, Chance() * 40 - 20};
        input.PointerMove(next);
        return;
    }
    // The limits below are cumulative, so an action's chance is the gap to the limit before it:
    // 0.01 to 0.03 makes a tap 2% of rolls. Beyond 0.0743, about 93% of rolls, nothing happens.
    const float roll = Chance();
    Vector2 place = Anywhere();
    // Up to eight new draws move the point off Quit. If the last one is still on it, this poll
    // does nothing.
    for (int tries = 0; tries < 8 && OnQuit(scene, place); ++tries) place = Anywhere();
    if (OnQuit(scene, place)) return;
    if (roll < 0.01f) {
        // A button on screen, as a finger presses it.
        const std::vector<Engine::Button*> buttons = ShownButtons(scene);
        if (buttons.empty()) return;
        // The modulo keeps the index valid should the product round up to the number of buttons.
        const auto* rect =
            buttons[static_cast<size_t>(Chance() * static_cast<float>(buttons.size())) % buttons.size()]
                ->GetComponent<Engine::RectTransform>();
        if (!rect) return;
        input.PointerDown(rect->ScreenRect().Center());
        _release = true;
    } else if (roll < 0.03f) {
        input.PointerDown(place);
        _release = true;
    } else if (roll < 0.06f) {
        input.PointerDown(place);
        // From 10 to about 120 polls, at up to 20 pixels a poll along each axis.
        _dragFrames = 10 + static_cast<int>(Chance() * 110);
        _dragVelocity = {Chance() * 40 - 20, Chance() * 40 - 20};
    } else if (roll < 0.065f) {
        input.Tap(KeyCode::Escape);
    } else if (roll < 0.068f) {
        input.Tap(KeyCode::F3);
    } else if (roll < 0.070f) {
        input.Tap(KeyCode::F11);
    } else if (roll < 0.0703f) {
        input.Tap(KeyCode::F12);
    } else if (roll < 0.0723f) {
        // Headless, the screen is the monkey's to resize; a window is resized by its system.
        if (Engine::Application::IsHeadless())
            Engine::Screen::SetSize(360 + static_cast<int>(Chance() * 1560),
                                    540 + static_cast<int>(Chance() * 1380));
    } else if (roll < 0.0743f) {
        // The window went to the background.
        PauseMenu::PauseActiveScene();
    }
}

}  // namespace App
