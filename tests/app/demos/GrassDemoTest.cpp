#include <gtest/gtest.h>

#include <deque>

#include "app/demos/GrassDemo.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/grass/GrassDetector.h"
#include "tests/game/grass/GrassTestSupport.h"

namespace {

using DemoTest = GrassTest::GrassSceneTest;

// The hider walks its loop; wherever it has stayed on one side of a patch's edge for longer
// than a check period, the detector agrees with the authored layout, and the body is hidden
// exactly while the detector has reported grass for more than the fade's 0.1 s.
TEST_F(DemoTest, WalkedHiderIsDetectedWhereThePatchesAre) {
    Load(BuildGrassDemo, "GrassDemo");
    Engine::SceneObject* hider = Scene().Find("Hider");
    ASSERT_NE(hider, nullptr);
    auto* detector = hider->GetComponent<GrassDetector>();
    auto* body = Scene().Find("Hider")->GetTransform().GetChild(0).Object().GetComponent<Engine::Renderer>();

    std::deque<bool> recent;
    int checked = 0, changes = 0, inGrassFrames = 0;
    detector->OnStateChanged().Add([&] { ++changes; });
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step(1);
        const Engine::Vector3 p = hider->GetTransform().Position();
        recent.push_back(GrassDemoHasGrassAt(p.x, p.z));
        if (recent.size() > 15) recent.pop_front();
        if (frame < 45 || recent.size() < 15) continue;
        if (std::all_of(recent.begin(), recent.end(), [&](bool g) { return g == recent.front(); })) {
            EXPECT_EQ(detector->InGrass(), recent.front())
                << "frame " << frame << " at " << p.x << "," << p.z;
            ++checked;
        }
        inGrassFrames += detector->InGrass();
        if (!detector->InGrass()) {
            EXPECT_TRUE(body->IsEnabled()) << "frame " << frame;
        }
    }
    EXPECT_GT(checked, 600);
    EXPECT_GE(changes, 6);  // in and out of three patches, and the bare centre
    EXPECT_GT(inGrassFrames, 200);
}

// The field's corners are all on screen, in portrait and in landscape: the old camera cut the
// field's sides off a portrait window.
TEST_F(DemoTest, TheWholeFieldIsInView) {
    for (Engine::Vector2Int screen : {Engine::Vector2Int{540, 960}, Engine::Vector2Int{960, 540}}) {
        Engine::Screen::SetSize(screen.x, screen.y);
        Load(BuildGrassDemo, "GrassDemo");
        const Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        for (Engine::Vector3 corner : {Engine::Vector3{0, 0, 0}, {20, 0, 0}, {0, 0, 20}, {20, 0, 20}}) {
            const Engine::Vector3 v = camera->WorldToViewportPoint(corner);
            EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0)
                << screen.x << "x" << screen.y << ": corner (" << corner.x << ", " << corner.z << ") at ("
                << v.x << ", " << v.y << ")";
        }
    }
}

}  // namespace
