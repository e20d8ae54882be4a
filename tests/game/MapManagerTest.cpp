/*
 * Tests three small scene helpers: the manager that shows a different map on each scene load, the
 * component that deactivates its object after a delay, and the naming of screenshot files.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Fields.h"
#include "engine/platform/Analytics.h"
#include "game/CloseAfter.h"
#include "game/MapManager.h"
#include "game/ScreenshotHandler.h"
#include "tests/support/SceneTest.h"

namespace {

using MapManagerTest = TestSupport::SceneTest;

TEST_F(MapManagerTest, EachLoadShowsTheNextMapAndWraps) {
    // The count outlives scenes and earlier tests, so the expectations are relative to it.
    const int start = MapManager::ReloadCount();
    std::vector<int> shown;
    for (int load = 0; load < 4; ++load) {
        Load([&](Engine::Scene& scene) {
            std::vector<Engine::Object*> maps;
            for (int i = 0; i < 3; ++i) maps.push_back(&scene.CreateObject("Map " + std::to_string(i)));
            Engine::Fields::Apply(scene.CreateObject("Maps").AddComponent<MapManager>(),
                                  {{"_maps", Engine::ObjectList{maps}}});
        });
        // After one frame only the shown map can still be found by name.
        Step();
        for (int i = 0; i < 3; ++i)
            if (Scene().Find("Map " + std::to_string(i))) shown.push_back(i);
    }
    const int s = start % 3;
    // With start = 4, s is 1 and the four loads show maps 1, 2, 0 and 1.
    EXPECT_EQ(shown, (std::vector<int>{s, (s + 1) % 3, (s + 2) % 3, s}));
    EXPECT_EQ(MapManager::ReloadCount(), start + 4);
    EXPECT_EQ(Engine::Analytics::Context().at("map"), std::to_string(s));
}

TEST_F(MapManagerTest, CloseAfterDeactivatesOnTheFrameTheTimeIsReached) {
    auto& closer = Add<CloseAfter>("Toast");
    // Even a zero delay leaves the object active until the next frame.
    closer.CloseAfterSeconds(0);
    EXPECT_TRUE(closer.Object().ActiveSelf());
    Step();
    EXPECT_FALSE(closer.Object().ActiveSelf());

    auto& later = Add<CloseAfter>("Later");
    later.CloseAfterSeconds(0.5f);
    // 0.4 s is short of the 0.5 s delay; the next 0.1 s reaches it.
    Step(2, 0.2f);
    EXPECT_TRUE(later.Object().ActiveSelf());
    Step(1, 0.1f);
    EXPECT_FALSE(later.Object().ActiveSelf());
}

TEST(Screenshots, NameCarriesTheScreenSizeAndTheLocalTimeWithoutLeadingZeros) {
    std::tm t{};
    t.tm_mday = 7;
    // std::tm counts months from 0 and years from 1900, so 2 is March and 121 is 2021.
    t.tm_mon = 2;
    t.tm_year = 121;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(ScreenshotHandler::FileName("shot", 1080, 1920, t), "shot(1080x1920)7-3-2021_9-5-3.png");
}

TEST_F(MapManagerTest, ScreenshotsGoToTheDataFolderJoinedByThePathRule) {
    auto& handler = Add<ScreenshotHandler>("Screenshots");
    Engine::Fields::Apply(handler, {{"_screenshotName", std::string("shot")}});
    const std::filesystem::path path = handler.NextPath();
    EXPECT_EQ(path.parent_path(), DataDir() / "screenshots");
    EXPECT_EQ(path.filename().string().rfind("shot(", 0), 0u);
    // A backslash here would mean that a folder had been glued into the file name.
    EXPECT_EQ(path.filename().string().find('\\'), std::string::npos);
}

}  // namespace
