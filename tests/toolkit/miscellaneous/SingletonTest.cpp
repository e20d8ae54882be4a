/*
 * Checks how a singleton type finds or makes its one instance. A component already placed in the
 * scene is adopted, otherwise one is created in the persistent scene, where loads leave it alone.
 * Once that instance is destroyed, the type answers null for good.
 */
#include <gtest/gtest.h>

#include "tests/support/SceneTest.h"
#include "toolkit/miscellaneous/ASingleton.h"

using Orlemby::Miscellaneous::ASingleton;

namespace {

// The shutting-down flag is per type and final, so each test owns its type.
class PlacedService final : public ASingleton<PlacedService> {};
class LazyService final : public ASingleton<LazyService> {};

using SingletonTest = TestSupport::SceneTest;

TEST_F(SingletonTest, FindsTheOnePlacedInTheSceneAndCreatesNothing) {
    auto& placed = Add<PlacedService>("Placed");
    // Counted after placing the component, so an extra object made by either lookup would show up.
    const size_t objects = Scene().Objects().size();
    EXPECT_EQ(PlacedService::Instance(), &placed);
    EXPECT_EQ(PlacedService::Instance(), &placed);
    EXPECT_EQ(Scene().Objects().size(), objects);
    EXPECT_TRUE(Runtime().PersistentScene().Objects().empty());
}

TEST_F(SingletonTest, CreatesOneKeptAcrossLoadsThenAnswersNullOnceDestroyed) {
    LazyService* created = LazyService::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Object().Name(), Engine::TypeNameOf(typeid(LazyService)) + " (Singleton)");
    // Replaces the current scene; the same pointer afterwards shows that the instance did not live
    // there.
    Load([](Engine::Scene&) {});
    EXPECT_EQ(LazyService::Instance(), created);
    EXPECT_EQ(&created->GetScene(), &Runtime().PersistentScene());

    Runtime().PersistentScene().Destroy(created->Object());
    Add<LazyService>("Later");  // too late: the type has shut down
    EXPECT_EQ(LazyService::Instance(), nullptr);
    EXPECT_EQ(log.Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"[Singleton] Instance '" + Engine::TypeNameOf(typeid(LazyService)) +
                                       "' already destroyed. Returning null."});
}

}  // namespace
