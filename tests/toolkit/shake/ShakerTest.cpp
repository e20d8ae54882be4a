/*
 * Checks the shaker by stepping a test scene and reading back what it writes to its own transform.
 * A test adds a Shaker, gives it a preset whose private fields are filled through the field
 * system, and advances frames with Step. Trauma is read directly, while strength shows only in the
 * local position and rotation. Time scale is global, so the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "tests/support/SceneTest.h"
#include "toolkit/shake/Shaker.h"

using Engine::Vector3;
using Orlemby::Shake::Shaker;
using Orlemby::Shake::ShakerPreset;

namespace {
// With the defaults strength equals trauma and one unit of trauma is lost per second, which keeps
// the expected numbers below easy to work out.
std::shared_ptr<ShakerPreset> Preset(float stress, float exponent = 1, float recovery = 1,
                                     bool endless = false) {
    auto preset = std::make_shared<ShakerPreset>();
    Engine::Fields::Apply(*preset, {{"_stress", stress},
                                    {"_traumaExponent", exponent},
                                    {"_recoverySpeed", recovery},
                                    {"_endless", endless}});
    return preset;
}

class ShakerTest : public TestSupport::SceneTest {
protected:
    // Without this, a test that ends at time scale 0 would leave time stopped for the tests after
    // it.
    ~ShakerTest() override { Engine::Time::SetTimeScale(1); }
    Vector3 Position(const Shaker& s) const { return s.GetTransform().LocalPosition(); }
    Vector3 Angles(const Shaker& s) const {
        return Engine::Math::EulerAngles(s.GetTransform().LocalRotation());
    }
};
}  // namespace

TEST_F(ShakerTest, TraumaIsClampedAndCanBeReset) {
    auto& shaker = Add<Shaker>("Camera rig");
    const auto preset = Preset(0.6f);
    shaker.Shake(preset, false);
    // With false the stress adds up: 0.6 + 0.6 = 1.2, held at 1. With true it replaces what was
    // there.
    shaker.Shake(preset, false);
    EXPECT_FLOAT_EQ(shaker.Trauma(), 1);
    shaker.Shake(preset, true);
    EXPECT_FLOAT_EQ(shaker.Trauma(), 0.6f);
    shaker.Shake(false);  // the stored preset
    EXPECT_FLOAT_EQ(shaker.Trauma(), 1);
}

TEST_F(ShakerTest, StrengthIsTraumaToTheExponent) {
    auto& shaker = Add<Shaker>("Camera rig");
    Step(3);
    Engine::Time::SetTimeScale(0);  // same noise samples, no recovery
    struct Case {
        float stress, exponent, scale;
    };
    shaker.Shake(Preset(1), true);
    Step();
    const Vector3 full = Position(shaker);
    // If the full pose were near zero, the scaled comparisons below would pass without showing
    // anything.
    ASSERT_GT(Engine::Math::Magnitude(full), 0.01f);
    // The scale is stress to the exponent: 0.5^2 = 0.25. 0^0 counts as 1, so an exponent of 0
    // shakes at full strength even without trauma.
    const Case cases[] = {{0.5f, 2, 0.25f}, {0.5f, 1, 0.5f}, {0, 0, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        shaker.Shake(Preset(c.stress, c.exponent), true);
        Step();
        const Vector3 p = Position(shaker);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], full[i] * c.scale, 1e-6f) << c.stress << "^" << c.exponent;
    }
}

TEST_F(ShakerTest, TraumaRecoversLinearlyAndStopsAtZero) {
    auto& shaker = Add<Shaker>("Camera rig");
    shaker.Shake(Preset(1), false);
    // 30 frames of 1/60 s at speed 1 take 0.5 from a trauma of 1.
    Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(shaker.Trauma(), 0.5f, 1e-4f);
    EXPECT_GT(Engine::Math::Magnitude(Position(shaker)), 0);
    // Five seconds would take 0.5 down to -4.5 if it were not held at zero.
    Step(1, 5.0f);  // a very long frame
    EXPECT_EQ(shaker.Trauma(), 0);
    Step();
    EXPECT_EQ(Position(shaker), Vector3(0));
    EXPECT_LT(Engine::Math::Angle(shaker.GetTransform().LocalRotation(), Engine::QuaternionIdentity), 1e-3f);

    shaker.Shake(Preset(1, 1, 1, true), true);
    // The recovery speed is 1 here as well, so only the endless flag keeps trauma at 1.
    Step(120);
    EXPECT_EQ(shaker.Trauma(), 1);
}

TEST_F(ShakerTest, ShakersAndChannelsMoveApart) {
    // Recovery 0 holds both shakers at trauma 1, so a difference in pose cannot come from a
    // difference in strength.
    const auto preset = Preset(1, 1, 0);
    auto& a = Add<Shaker>("A");
    auto& b = Add<Shaker>("B");
    a.Shake(preset, false);
    b.Shake(preset, false);
    Step(5);
    const Vector3 pa = Position(a), pb = Position(b);
    EXPECT_NE(pa, pb);
    EXPECT_NE(pa.x, pa.y);
    EXPECT_NE(pa.y, pa.z);
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(pa[i]), 1.0f);
}

TEST_F(ShakerTest, PausedGameFreezesPoseAndTrauma) {
    auto& shaker = Add<Shaker>("Camera rig");
    shaker.Shake(Preset(0.8f), false);
    Step(10);
    Engine::Time::SetTimeScale(0);
    // One frame at scale 0 passes first, so the reference pose already belongs to the stopped
    // time.
    Step();
    const Vector3 frozen = Position(shaker);
    const float trauma = shaker.Trauma();
    Step(20);
    EXPECT_EQ(Position(shaker), frozen);
    EXPECT_EQ(shaker.Trauma(), trauma);
}

TEST_F(ShakerTest, EmptyPresetIsStoredThenRefused) {
    auto& shaker = Add<Shaker>("Camera rig");
    shaker.Shake(Preset(0.5f), false);
    EXPECT_THROW(shaker.Shake(nullptr, false), std::invalid_argument);
    // The null replaces the old preset before the exception leaves, while the 0.5 of trauma stays.
    EXPECT_EQ(shaker.Preset(), nullptr);
    shaker.GetTransform().SetLocalPosition({1, 2, 3});
    Step(3);
    EXPECT_EQ(Position(shaker), Vector3(1, 2, 3));  // idle: nothing written
    shaker.Shake(true);                             // no preset: nothing happens
    // Still 0.5: the idle frames did not recover it, and the reset did not clear it.
    EXPECT_FLOAT_EQ(shaker.Trauma(), 0.5f);
}
