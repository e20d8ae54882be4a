#include <gtest/gtest.h>

#include "app/demos/LevelsDemo.h"
#include "engine/core/Transform.h"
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

}  // namespace
}  // namespace LevelTests
