#include <gtest/gtest.h>

#include "app/demos/LevelsDemo.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/toolkit/level_management/LevelTestSupport.h"
#include "toolkit/level_management/LevelBuilder.h"

namespace LevelTests {
namespace {

// The demo's world loads and every level it builds is one gap-free row of active sections.
TEST_F(LevelTest, DemoBuildsContiguousRows) {
    testing::internal::CaptureStdout();
    Load(App::BuildLevelsDemo, "LevelsDemo");
    auto* builder = Scene().FindComponent<LevelBuilder>();
    ASSERT_NE(builder, nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        Step();
        const SectionList& level = builder->Level();
        ASSERT_GE(level.size(), 2u);
        for (size_t i = 1; i < level.size(); ++i) {
            const float gap = Engine::Math::Distance(level[i]->GetTransform().Position(),
                                                     level[i - 1]->GetTransform().Position());
            const Engine::Vector3 extents = (level[i]->Size() + level[i - 1]->Size()) * 0.5f;
            EXPECT_TRUE(std::abs(gap - extents.x) < 1e-4f || std::abs(gap - extents.z) < 1e-4f) << gap;
            EXPECT_TRUE(level[i]->Object().ActiveInHierarchy());
        }
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("levels: index 0 along Forward: Start(0,0,0.5)"), std::string::npos) << printed;
    EXPECT_TRUE(log.Entries().empty());
}

// The old camera stood still, high above one end: every build now brings the whole row, start
// and end sections included, into view and fills it, in portrait and landscape.
TEST_F(LevelTest, TheCameraFramesEachRowItBuilds) {
    for (Engine::Vector2Int screen : {Engine::Vector2Int{540, 960}, Engine::Vector2Int{960, 540}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Engine::Screen::SetSize(screen.x, screen.y);
        Load(App::BuildLevelsDemo, "LevelsDemo");
        auto* builder = Scene().FindComponent<LevelBuilder>();
        ASSERT_NE(builder, nullptr);
        for (int frame = 0; frame < 6; ++frame) {
            Step();
            const Engine::Camera* camera = Engine::Camera::Main();
            ASSERT_NE(camera, nullptr);
            std::vector<const LevelSection*> shown(builder->Level().begin(), builder->Level().end());
            for (const char* name : {"Start", "End"})
                shown.push_back(Scene().Find(name)->GetComponent<LevelSection>());
            Engine::Vector2 low(1), high(0);
            for (const LevelSection* section : shown) {
                const Engine::Vector3 c = section->GetTransform().Position(), half = section->Size() * 0.5f;
                for (int corner = 0; corner < 8; ++corner) {
                    const Engine::Vector3 p =
                        c + Engine::Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                            corner & 4 ? half.z : -half.z};
                    const Engine::Vector3 v = camera->WorldToViewportPoint(p);
                    EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0)
                        << "frame " << frame << " " << section->Object().Name() << " at (" << v.x << ", "
                        << v.y << ")";
                    low = glm::min(low, Engine::Vector2(v));
                    high = glm::max(high, Engine::Vector2(v));
                }
            }
            // Framed, not a speck: the row spans at least half the view one way or the other.
            EXPECT_GE(std::max(high.x - low.x, high.y - low.y), 0.5f) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace LevelTests
