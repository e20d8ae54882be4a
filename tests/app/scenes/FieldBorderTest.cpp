// Where the field ends is drawn: on every map a fence runs along all four sides, just outside
// the field, where the invisible edges stop the characters.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/maps/MapData.h"
#include "tests/app/scenes/GameSceneFixture.h"

namespace {

class FieldBorderTest : public TestSupport::GameSceneTest {};

TEST_F(FieldBorderTest, AFenceRunsAlongEverySideOfEveryMap) {
    LoadGame();
    for (const Maps::MapData& map : Maps::LoadAllMaps()) {
        SCOPED_TRACE(map.name);
        Engine::Transform* root = nullptr;  // shown or not
        for (Engine::Transform* t : Scene().Roots())
            if (t->Object().Name() == map.name) root = t;
        ASSERT_NE(root, nullptr);
        Engine::Transform* fence = root->Find("Fence");
        ASSERT_NE(fence, nullptr);
        std::vector<Engine::Bounds> pieces;
        for (Engine::Transform* child : fence->Children())
            if (auto* r = child->Object().GetComponent<Engine::Renderer>())
                pieces.push_back(r->WorldBounds());
        const auto fenced = [&](float x, float z) {
            for (const Engine::Bounds& b : pieces)
                if (b.Min().x <= x && x <= b.Max().x && b.Min().z <= z && z <= b.Max().z && b.Max().y >= 0.6f)
                    return true;
            return false;
        };
        const float w = static_cast<float>(map.field.x), l = static_cast<float>(map.field.y);
        for (float t = 0; t <= 1.0f; t += 0.02f) {
            EXPECT_TRUE(fenced(t * w, -0.15f)) << "near side at x " << t * w;
            EXPECT_TRUE(fenced(t * w, l + 0.15f)) << "far side at x " << t * w;
            EXPECT_TRUE(fenced(-0.15f, t * l)) << "left side at z " << t * l;
            EXPECT_TRUE(fenced(w + 0.15f, t * l)) << "right side at z " << t * l;
        }
        // Nothing of it stands on the field.
        for (const Engine::Bounds& b : pieces)
            EXPECT_TRUE(b.Max().x <= 0.05f || b.Min().x >= w - 0.05f || b.Max().z <= 0.05f ||
                        b.Min().z >= l - 0.05f);
    }
}

}  // namespace
