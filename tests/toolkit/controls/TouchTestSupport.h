#pragma once
// A scene with a camera, a TouchManager and a listener that writes down every touch event.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"
#include "toolkit/controls/ATouchListener.h"
#include "toolkit/controls/TouchManager.h"

namespace TouchTests {

using Orlemby::Controls::TouchPhase;

inline const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

class Recorder : public Orlemby::Controls::ATouchListener {
public:
    std::vector<std::string> events;
    // Current - Previous as seen inside each moved handler, and Delta at that time.
    std::vector<Engine::Vector2> travelInHandler, deltaInHandler;

protected:
    void TouchDown() override { events.push_back("down"); }
    void TouchMoved() override {
        events.push_back("moved");
        travelInHandler.push_back(TouchManager()->CurrentPixelPosition() -
                                  TouchManager()->PreviousPixelPos());
        deltaInHandler.push_back(TouchManager()->DeltaPixelPosition());
    }
    void TouchStationary() override { events.push_back("stationary"); }
    void TouchUp() override { events.push_back("up"); }
    void Touch() override { events.push_back("touch"); }
    void PhaseChanged(TouchPhase p) override { events.push_back(PhaseName(p)); }
};

// Screen 100 x 200 pixels, a perspective camera at the origin looking along +z.
class TouchFixture : public TestSupport::SceneTest {
protected:
    static constexpr int Width = 100;
    static constexpr int Height = 200;

    void SetUp() override {
        SceneTest::SetUp();
        Engine::Screen::SetSize(Width, Height);
    }
    void TearDown() override {
        SceneTest::TearDown();
        Engine::Screen::SetSize(0, 0);
    }

    // Builds the scene with the manager's authored fields set before it comes to life.
    void Build(const std::vector<std::pair<std::string, Engine::FieldValue>>& managerFields = {},
               const std::function<void(Engine::Scene&)>& more = {}) {
        Load([&](Engine::Scene& scene) {
            if (more) more(scene);
            auto& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.SetTag("MainCamera");
            camera = &cameraObject.AddComponent<Engine::Camera>();
            auto& touch = scene.CreateObject("Touch");
            manager = &touch.AddComponent<Orlemby::Controls::TouchManager>();
            Engine::Fields::Apply(*manager, managerFields);
            recorder = &touch.AddComponent<Recorder>();
        });
    }

    // Takes the events recorded so far.
    std::vector<std::string> Take() { return std::exchange(recorder->events, {}); }

    Engine::Camera* camera = nullptr;
    Orlemby::Controls::TouchManager* manager = nullptr;
    Recorder* recorder = nullptr;
};

}  // namespace TouchTests
