/*
 * Checks the camera's conversions between world, screen and viewport space, its pixel rectangle
 * and the choice of the main camera. The expected pixel numbers rest on a 64 by 96 screen.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace RenderTests {

class CameraTest : public RenderFixture {
protected:
    Camera& Make(bool orthographic) {
        auto& camera = Add<Camera>("Camera");
        camera.Object().SetTag("MainCamera");
        camera.SetOrthographic(orthographic);
        // An off-centre, tilted pose, so that a conversion that ignored position or rotation could
        // not pass.
        camera.GetTransform().SetPosition({1, 7, -6});
        camera.GetTransform().SetRotation(Math::Euler(40, 15, 0));
        return camera;
    }
};

TEST_F(CameraTest, ConversionsRoundTripAndRaysPassThroughThePoint) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& camera = Make(orthographic);
        for (Vector3 world : {Vector3(0, 0, 0), Vector3(2, 1, 3), Vector3(-1.5f, 0.5f, 1)}) {
            const Vector3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(glm::distance(camera.ScreenToWorldPoint(screen), world), 0, 1e-3f);
            const Vector3 viewport = camera.ScreenToViewportPoint(screen);
            EXPECT_NEAR(glm::distance(camera.ViewportToWorldPoint(viewport), world), 0, 1e-3f);
            const Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0});
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            const Vector3 toPoint = world - ray.origin;
            // With a unit direction, the cross product's length is the point's distance from the
            // ray's line. The dot product below then rules out a point behind the origin.
            EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 1e-3f);
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0);
        }
        // Both passes tag their camera MainCamera, so the first is switched off before the second
        // is made.
        camera.Object().SetActive(false);
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
    auto& camera = Add<Camera>("Camera");
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(48);  // 64 x 96 screen: one unit per pixel
    camera.GetTransform().SetPosition({0, 0, -10});
    EXPECT_EQ(camera.PixelWidth(), 64);
    EXPECT_EQ(camera.PixelHeight(), 96);
    const Vector3 center = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(center.x, 32, 1e-4f);
    EXPECT_NEAR(center.y, 48, 1e-4f);
    // Screen z is the distance along the view: from -10 to 0 is 10.
    EXPECT_NEAR(center.z, 10, 1e-4f);
    const Vector3 upperRight = camera.WorldToScreenPoint({32, 48, 0});
    EXPECT_NEAR(upperRight.x, 64, 1e-3f);
    EXPECT_NEAR(upperRight.y, 96, 1e-3f);
    // A half-width view rectangle halves the pixel width and shifts the origin.
    camera.SetViewportRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera.PixelWidth(), 32);
    // The rectangle starts at pixel 32 and is 32 wide, so pixel 48 lies at (48 - 32) / 32 = 0.5.
    EXPECT_NEAR(camera.ScreenToViewportPoint({48, 48, 0}).x, 0.5f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraAndOrderFollowsDepth) {
    auto& a = Add<Camera>("A");
    auto& b = Add<Camera>("B");
    a.SetDepth(2);
    b.SetDepth(-1);
    EXPECT_EQ(Camera::Main(), nullptr);
    b.Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &b);
    // b was added last but has depth -1, so it comes before a with depth 2.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&b, &a}));
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace RenderTests
