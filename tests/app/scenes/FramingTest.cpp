// The camera frames the character the player steers in the middle of the band between the HUD's
// top row and its bottom boxes, in both roles and on portrait, small and landscape screens, with
// the countdown's message above the character and its name, under the top row.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/CameraFraming.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "tests/app/scenes/GameSceneFixture.h"

namespace {

class FramingTest : public TestSupport::GameSceneTest {};

TEST_F(FramingTest, TheFollowedCharacterSitsInTheMiddleOfTheFreeBand) {
    const struct {
        int width, height;
        bool seeking;
    } rows[] = {{540, 960, true}, {540, 960, false}, {360, 640, true}, {960, 540, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.width << "x" << row.height << (row.seeking ? " seeker" : " hider"));
        Engine::Screen::SetSize(row.width, row.height);
        LoadGame();
        row.seeking ? Manager().PlayAsSeeker() : Manager().PlayAsHider();
        Step(60);  // 1 s of the 3 s countdown
        const Engine::Camera& camera = *Engine::Camera::Main();
        const CameraFraming& framing = *camera.GetComponent<CameraFraming>();
        const Engine::Transform& who =
            row.seeking ? Manager().PlayerSeeker()->GetTransform() : Manager().PlayerHider()->GetTransform();

        // The band runs from the Photo button's top to the top row's lowest edge.
        const Engine::Vector2 band = framing.FreeBand();
        const float levelBottom = Object("Level Box").GetComponent<Engine::RectTransform>()->ScreenRect().y;
        const float photoTop =
            Object("Screenshot").GetComponent<Engine::RectTransform>()->ScreenRect().YMax();
        EXPECT_LE(band.y, levelBottom + 0.5f);
        EXPECT_GE(band.x, photoTop - 0.5f);

        const Engine::Vector3 seen = camera.WorldToScreenPoint(who.Position() + Engine::Vector3{0, 0.9f, 0});
        EXPECT_NEAR(seen.y, (band.x + band.y) / 2, row.height * 0.01f);
        EXPECT_NEAR(seen.x, row.width / 2.0f, row.width * 0.05f);
        // The camera still looks down on the field without rolling.
        EXPECT_NEAR(camera.GetTransform().Right().y, 0, 1e-4f);

        // "Starting in 3" stays clear of the character and of the name above its head.
        Engine::SceneObject& countdown = Object("Countdown");
        ASSERT_TRUE(countdown.ActiveInHierarchy());
        const Engine::Rect message = countdown.GetComponent<Engine::RectTransform>()->ScreenRect();
        const float nameTop = camera.WorldToScreenPoint(who.Position() + Engine::Vector3{0, 2.0f, 0}).y + 40;
        EXPECT_GT(message.y, nameTop);
        EXPECT_LE(message.YMax(), band.y);
    }
}

}  // namespace
