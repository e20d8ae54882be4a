/*
 * Checks pooling of components, both through a pool built directly and through an asset that
 * builds its own. Get hands out a clone of the template, Return takes it back for reuse, and two
 * flags decide whether the object is switched on or off on the way. The scene owns the clones, so
 * a load can destroy them while the pool still refers to them.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "tests/support/SceneTest.h"
#include "toolkit/pools/AComponentPoolSO.h"
#include "toolkit/pools/ComponentPool.h"

using Orlemby::Pools::AComponentPoolSO;
using Orlemby::Pools::ComponentPool;

namespace {

class Bullet final : public Engine::Component {
public:
    // Exposes the field by name so that the fixture can set it. The value 7 set there differs from
    // the default 1, which tells a clone of the prototype from a freshly made component.
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_damage", _damage); }
    int Damage() const { return _damage; }

private:
    int _damage = 1;
};

class BulletPoolSO final : public AComponentPoolSO<Bullet> {};

class ComponentPoolTest : public TestSupport::SceneTest {
protected:
    ComponentPoolTest() : prototype(Add<Bullet>("Bullet")) { Engine::Fields::Set(prototype, "_damage", 7); }
    Bullet& prototype;
};

TEST_F(ComponentPoolTest, ClonesTheTemplateAndSwitchesActivationBothWays) {
    struct Case {
        bool disableReturned, enablePooled;
    };
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        ComponentPool<Bullet> pool(&prototype, c.disableReturned, c.enablePooled, false);
        // Starts as the opposite of the expected value, so the check below also fails if the
        // handler never runs.
        bool seenActive = !c.enablePooled;
        pool.OnPooled().Add([&](Bullet* b) { seenActive = b->Object().ActiveSelf(); });

        Bullet* bullet = pool.Get();
        ASSERT_NE(bullet, &prototype);
        EXPECT_EQ(bullet->Damage(), 7);
        EXPECT_EQ(bullet->Object().ActiveSelf(), c.enablePooled);
        EXPECT_EQ(seenActive, c.enablePooled) << "callers' handlers run after the switch";
        pool.Return(bullet);
        EXPECT_EQ(bullet->Object().ActiveSelf(), !c.disableReturned);
        // The one returned item is handed out again, not a second clone.
        EXPECT_EQ(pool.Get(), bullet);
        EXPECT_EQ(bullet->Object().ActiveSelf(), c.enablePooled);
    }
    // The switching must touch clones only, never the template itself.
    EXPECT_TRUE(prototype.Object().ActiveSelf());
}

TEST_F(ComponentPoolTest, ItemsDestroyedWithTheirSceneAreDroppedNotHandedOut) {
    BulletPoolSO asset;
    Engine::SceneObject& keep = Create("Template");  // the template outlives the reload
    Bullet& kept = keep.AddComponent<Bullet>();
    Scene().KeepAcrossLoads(keep);
    Engine::Fields::Set(asset, "_template", static_cast<Engine::Object*>(&kept));

    // One clone is left waiting in the pool and another handed out, so both of the pool's records
    // hold a destroyed object after the load.
    Bullet* waiting = asset.Get();
    asset.Get();  // still handed out when the scene goes
    asset.Return(waiting);
    Load([](Engine::Scene&) {});  // the clones lived in the old scene

    asset.ReturnAllPooled();
    Bullet* fresh = asset.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_TRUE(fresh->Object().ActiveSelf());
    EXPECT_EQ(&fresh->GetScene(), &Scene());
}

TEST_F(ComponentPoolTest, AssetMakesItsPoolOnFirstUseFromTheFieldsAsTheyAreThen) {
    BulletPoolSO asset;
    Engine::Fields::Apply(asset, {{"_template", static_cast<Engine::Object*>(&prototype)},
                                  {"_enablePooledObjects", false},
                                  {"_displayWarnings", true}});
    Bullet* bullet = asset.Get();
    EXPECT_FALSE(bullet->Object().ActiveSelf());

    Engine::Fields::Set(asset, "_enablePooledObjects", true);  // too late for the existing pool
    asset.Return(bullet);
    EXPECT_EQ(asset.Get(), bullet);
    EXPECT_FALSE(bullet->Object().ActiveSelf());
    asset.Return(bullet);
    // A second return is refused with a warning. Were it stored twice, two later calls to Get
    // could hand the same bullet to two users.
    asset.Return(bullet);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Object already returned."));
    EXPECT_EQ(asset.Returned().Count(), 1);
}

TEST_F(ComponentPoolTest, MissingTemplateIsAnError) {
    EXPECT_THROW(ComponentPool<Bullet>(nullptr, true, true, false), std::invalid_argument);
}

}  // namespace
