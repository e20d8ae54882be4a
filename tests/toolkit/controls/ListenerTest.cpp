/*
 * Checks the pieces that sit on top of the touch manager: listeners that subscribe while enabled,
 * filters that process a touch and raise their own events, and the projection of screen pixels
 * onto a plane. The listener and filter tests script a pointer, step the scene and read what was
 * recorded. The projection tests take only the camera from the fixture and call the helper
 * directly.
 */
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/toolkit/controls/TouchTestSupport.h"
#include "toolkit/controls/ATouchFilter.h"
#include "toolkit/controls/SwerveFilter.h"
#include "toolkit/extensions/CameraExtensions.h"

namespace TouchTests {
namespace {

using Engine::Plane;
using Engine::Vector3;
using Orlemby::Controls::SwerveFilter;
using Orlemby::Extensions::CameraExtensions;
using ::testing::ElementsAre;

// The second SetEnabled(true) changes nothing: a double subscription would show as a count of 3
// and as repeated events. Disabling has to bring the count back to the manager's own handler.
TEST_F(TouchFixture, EnableDisableEnableLeavesOneSubscription) {
    Build();
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    recorder->SetEnabled(true);
    // The manager's own empty handler plus this one.
    EXPECT_EQ(manager->OnTouchDown().Count(), 2);
    EXPECT_EQ(manager->OnPhaseChanged().Count(), 2);
    Input().PointerDown({50, 50}).NextFrame().PointerUp();
    Step(2);
    EXPECT_THAT(Take(), ElementsAre("Began", "down", "touch", "Ended", "up"));

    recorder->SetEnabled(false);
    EXPECT_EQ(manager->OnTouch().Count(), 1);
    Input().PointerDown({50, 50});
    Step();
    EXPECT_TRUE(Take().empty());
}

// The object has no TouchManager, and the error is expected as soon as the component is added,
// before any step.
TEST_F(TouchFixture, ListenerWithoutManagerFailsAtEnabled) {
    Create("Lonely").AddComponent<Recorder>();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

// Only counts calls and raises nothing, so an OnTouch seen by the test must come from the base
// class.
class CountingFilter : public Orlemby::Controls::ATouchFilter {
public:
    int processed = 0;

protected:
    void ProcessTouch() override { ++processed; }
};

TEST_F(TouchFixture, FilterProcessesEveryHeldFrameThenRaisesItsTouch) {
    Build();
    auto& filter = manager->Object().AddComponent<CountingFilter>();
    int raised = 0, downs = 0;
    filter.OnTouch().Add([&] {
        // Holds only if ProcessTouch ran before this event in the same frame: on the first touch
        // processed is 1 while raised is still 0.
        EXPECT_EQ(filter.processed, raised + 1);
        ++raised;
    });
    filter.OnTouchDown().Add([&] { ++downs; });
    Input().PointerDown({50, 50}).NextFrame().PointerMove({60, 60}).NextFrame().NextFrame().PointerUp();
    Step(4);
    EXPECT_EQ(filter.processed, 3);  // down, moved, stationary; not the release
    EXPECT_EQ(raised, 3);
    // The base class does not pass the manager's press on as a touch-down of the filter.
    EXPECT_EQ(downs, 0);
}

// The first move takes 0.9 to 1.1, which is clamped to 1. The second leaves the value at 1 and
// still notifies, hence two notifications.
TEST_F(TouchFixture, SwerveClampsAtBoundAndStillNotifies) {
    Build();
    auto& swerve = manager->Object().AddComponent<SwerveFilter>();
    Engine::Fields::Apply(
        swerve, {{"_direction", static_cast<int>(SwerveFilter::Direction::Horizontal)}, {"_value", 0.9f}});
    int notified = 0;
    swerve.OnSwerve().Add([&] { ++notified; });
    // 5 of 100 pixels across is 0.05 of the viewport: +0.2 over the 0.25 range.
    Input().PointerDown({50, 50}).NextFrame().PointerMove({55, 50}).NextFrame().PointerMove({60, 50});
    Step(3);
    EXPECT_FLOAT_EQ(swerve.Value(), 1.0f);
    EXPECT_EQ(notified, 2);

    // Vertical: a quarter of the height sweeps the whole range back down.
    Engine::Fields::Apply(swerve, {{"_direction", static_cast<int>(SwerveFilter::Direction::Vertical)}});
    // The pointer is still down from above. 25 of 200 pixels is 0.125 of the height, half of the
    // 0.25 range, so the value falls from 1 to 0.5.
    Input().PointerMove({60, 25});
    Step();
    EXPECT_NEAR(swerve.Value(), 0.5f, 1e-5f);
}

class ProjectionTest : public TouchFixture {
protected:
    // Build comes first because it creates the camera that is then posed.
    void Place(Vector3 position, Vector3 forward, Vector3 up) {
        Build();
        camera->GetTransform().SetPositionAndRotation(position, Engine::Math::LookRotation(forward, up));
    }
};

TEST_F(ProjectionTest, CameraLookingDownProjectsEveryPixel) {
    Place({0, 10, 0}, Engine::Vectors::Down, Engine::Vectors::Forward);
    // This plane is given by a normal and a point, so it lies at y = 2, eight units below the
    // camera.
    const Plane ground(Engine::Vectors::Up, Vector3(0, 2, 0));
    Vector3 hit;
    ASSERT_TRUE(CameraExtensions::ScreenToPlanePoint(*camera, {50, 100, 0}, ground, hit));
    EXPECT_NEAR(hit.x, 0, 1e-4f);
    EXPECT_NEAR(hit.y, 2, 1e-4f);
    EXPECT_NEAR(hit.z, 0, 1e-4f);
    for (Vector3 corner : {Vector3(0, 0, 0), Vector3(100, 0, 0), Vector3(0, 200, 0), Vector3(100, 200, 0)}) {
        ASSERT_TRUE(CameraExtensions::ScreenToPlanePoint(*camera, corner, ground, hit));
        EXPECT_NEAR(ground.GetDistanceToPoint(hit), 0, 1e-4f);
    }
    // Right of the screen is +x, top is +z for this camera.
    ASSERT_TRUE(CameraExtensions::ScreenToPlanePoint(*camera, {100, 200, 0}, ground, hit));
    EXPECT_GT(hit.x, 0);
    EXPECT_GT(hit.z, 0);
}

TEST_F(ProjectionTest, EdgeOnOrLookingAwayFails) {
    Place({0, 0, 0}, Engine::Vectors::Forward, Engine::Vectors::Up);
    // Filled with 7 so that the reset to zero on failure can be seen.
    Vector3 hit(7);
    EXPECT_FALSE(
        CameraExtensions::ScreenToPlanePoint(*camera, {50, 10, 0}, Plane(Engine::Vectors::Up, 0.0f), hit));
    EXPECT_EQ(hit, Vector3(0));

    // Looking straight up, the camera has the plane behind it. The up vector is Back because it
    // must not be parallel to the view direction.
    camera->GetTransform().SetPositionAndRotation(
        {0, 10, 0}, Engine::Math::LookRotation(Engine::Vectors::Up, Engine::Vectors::Back));
    // The first call left zero here; without a refill the last check would pass even if the call
    // wrote nothing.
    hit = Vector3(7);
    EXPECT_FALSE(
        CameraExtensions::ScreenToPlanePoint(*camera, {50, 100, 0}, Plane(Engine::Vectors::Up, 0.0f), hit));
    EXPECT_EQ(hit, Vector3(0));
}

}  // namespace
}  // namespace TouchTests
