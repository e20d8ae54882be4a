// The reach drawn on the ground is the catch rule's: around a seeker in the open and one facing a
// wall, every point well inside the drawn shape is a catch and every point well outside is not.

#include <gtest/gtest.h>

#include <cmath>

#include "app/scenes/PresentationBuilder.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/SeekerReach.h"
#include "tests/game/ArenaTest.h"

using Engine::Vector2;
using Engine::Vector3;

namespace {

class SeekerReachTest : public MatchTest::ArenaTest {
protected:
    // Distance from p to the drawn outline.
    static float ToOutline(SeekerReach& reach, Vector2 p) {
        const auto& o = reach.Outline();
        float best = Engine::Math::Infinity;
        for (size_t i = 0; i < o.size(); ++i) {
            const Vector2 a = o[i], b = o[(i + 1) % o.size()];
            const Vector2 ab = b - a;
            const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-9f, glm::dot(ab, ab)), 0.0f, 1.0f);
            best = std::min(best, Engine::Math::Distance(p, a + ab * t));
        }
        return best;
    }
};

TEST_F(SeekerReachTest, TheDrawnShapeAgreesWithTheCatchRule) {
    const struct {
        const char* what;
        Vector3 seeker, forward;
    } rows[] = {
        {"in the open", {10, 0, 10}, {0, 0, 1}},
        {"facing the wall", {13.5f, 0, 10}, {1, 0, 0}},
        {"turned, in the open", {9, 0, 12}, {-0.6f, 0, -0.8f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoadArena();
        Hider& hider = MakeHider("Hider", {1, 0, 18});  // out of the grass, out of reach
        SeekerReach& reach = App::SceneParts::AddSeekerReach(Scene(), &hider);
        SettleDetectors();
        Seeker& seeker = MakeSeeker(row.seeker, row.forward);
        seeker.StartCountdown();
        Step(2);
        ASSERT_EQ(seeker.State(), SeekerState::Seeking);
        ASSERT_TRUE(reach.Showing());
        int inside = 0, outside = 0;
        for (float r = 0.2f; r <= 3.6f; r += 0.1f) {
            for (float deg = 0; deg < 360; deg += 2.5f) {
                const float a = deg * Engine::Math::Deg2Rad;
                const Vector2 p = Vector2(row.seeker.x, row.seeker.z) + Vector2(std::cos(a), std::sin(a)) * r;
                if (ToOutline(reach, p) < 0.12f) continue;  // the drawing is made of rays
                hider.GetTransform().SetPosition({p.x, 0, p.y});
                const bool drawn = reach.Contains(p);
                (drawn ? inside : outside)++;
                EXPECT_EQ(hider.CatchTest(seeker), drawn) << p.x << ", " << p.y;
            }
        }
        EXPECT_GT(inside, 100);
        EXPECT_GT(outside, 100);
        hider.GetTransform().SetPosition({1, 0, 18});
    }
}

TEST_F(SeekerReachTest, TheWallCutsTheConeAndTheDrawingGoesWithTheSeeker) {
    LoadArena();
    Hider& hider = MakeHider("Hider", {1, 0, 18});
    SeekerReach& reach = App::SceneParts::AddSeekerReach(Scene(), &hider);
    Step();
    EXPECT_FALSE(reach.Showing()) << "no seeker, nothing drawn";
    Seeker& seeker = MakeSeeker({13.5f, 0, 10}, {1, 0, 0});
    seeker.StartCountdown();
    Step(2);
    ASSERT_TRUE(reach.Showing());
    // Straight ahead the wall (x 14.8) stops the cone short of the vision radius.
    EXPECT_FALSE(reach.Contains({16.3f, 10}));
    EXPECT_TRUE(reach.Contains({15.4f, 10}));  // inside the inner circle, through the wall
    auto* outline = Scene().Find("Seeker Reach")->GetTransform().Find("Outline");
    auto* renderer = outline->Object().GetComponent<ReachRenderer>();
    EXPECT_TRUE(renderer->IsEnabled());
    EXPECT_GT(renderer->Mesh().VertexCount(), 0);
    seeker.Stop();
    Step();
    EXPECT_FALSE(reach.Showing());
    EXPECT_FALSE(renderer->IsEnabled());
}

}  // namespace
