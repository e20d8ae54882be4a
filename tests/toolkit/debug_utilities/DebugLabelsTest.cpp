/*
 * Checks the on-screen debug texts and the gizmo shapes by reading back what was drawn. Labels
 * work out their rectangle and font from the screen size when they come to life, so the fixture
 * sets a fixed screen before a test adds one. After a step, the label tests read the texts of the
 * GUI pass and the gizmo test reads the list of gizmo commands.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "tests/support/SceneTest.h"
#include "toolkit/debug_utilities/DebugLabel.h"
#include "toolkit/debug_utilities/FpsDisplay.h"

namespace {

using Orlemby::DebugUtilities::DebugLabel;
using Orlemby::DebugUtilities::FpsDisplay;

class DebugLabelsTest : public TestSupport::SceneTest {
protected:
    // The old size is saved in the initializer, before the body overwrites it, and the destructor
    // puts it back.
    DebugLabelsTest() : _previous(Engine::Screen::Size()) {
        Engine::Screen::SetSize(1080, 1920);
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>());
    }
    ~DebugLabelsTest() override { Engine::Screen::SetSize(_previous.x, _previous.y); }
    // The texts the last GUI pass drew.
    static std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        for (const auto& l : Engine::Gui::Labels()) out.push_back(l.text);
        return out;
    }

private:
    Engine::Vector2Int _previous;
};

// Two percent of 1920 is 38.4, which becomes a height of 38.
TEST_F(DebugLabelsTest, LabelStripIsTwoPercentHighWithTheFontScaledToTheScreen) {
    auto& label = Add<DebugLabel>("Debug");
    EXPECT_EQ(label.LabelRect(), (Engine::Rect{0, 0, 1080, 38}));
    EXPECT_EQ(label.Style().fontSize, 67);
    EXPECT_EQ(label.Style().alignment, Engine::TextAnchor::UpperLeft);
    EXPECT_EQ(label.Style().textColor, Engine::Colors::Black);
    // Read once: a later resize is not followed.
    Engine::Screen::SetSize(540, 960);
    Step(1);
    EXPECT_EQ(label.LabelRect().width, 1080);
}

TEST_F(DebugLabelsTest, AMarginKeepsTheStripAndItsBackingOffTheCorner) {
    // 1080 x 1920: a margin of 0.01 is 19.2 pixels; a backing reaches a quarter of the 67-pixel
    // font past the text, so a backed strip moves in by both.
    struct Case {
        float backingAlpha;
        float inset;
    };
    // 19.2 rounds to 19. With a backing, 19.2 + 16.75 is 35.95, which rounds to 36 and leaves a
    // width of 1080 - 72 = 1008. The height and font do not change.
    for (const Case c : {Case{0, 19}, Case{0.5f, 36}}) {
        auto& o = Create("Margin");
        // Kept inactive until the fields are set: the label reads them once on activation, so a
        // margin applied later would have no effect on the strip.
        o.SetActive(false);
        auto& label = o.AddComponent<DebugLabel>();
        Engine::Fields::Apply(
            label, {{"_margin", 0.01f}, {"_backgroundColor", Engine::Vector4(0, 0, 0, c.backingAlpha)}});
        o.SetActive(true);
        EXPECT_EQ(label.LabelRect(), (Engine::Rect{c.inset, c.inset, 1080 - 2 * c.inset, 38}))
            << c.backingAlpha;
        EXPECT_EQ(label.Style().fontSize, 67);
    }
}

// Printed text stays until Clear. A newer label takes over as the instance, and destroying it
// leaves none: the first label still exists but does not become the instance again.
TEST_F(DebugLabelsTest, DebugLabelPrintsUntilClearedAndTheLastOneIsTheInstance) {
    auto& first = Add<DebugLabel>("First");
    EXPECT_EQ(DebugLabel::Instance(), &first);
    Step(1);
    EXPECT_TRUE(Drawn().empty());  // unset text draws nothing
    DebugLabel::Instance()->Print("hello");
    Step(1);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"hello"});
    DebugLabel::Instance()->Clear();
    Step(1);
    EXPECT_TRUE(Drawn().empty());

    auto& second = Add<DebugLabel>("Second");
    EXPECT_EQ(DebugLabel::Instance(), &second);
    Scene().Destroy(second.Object());
    Step(1);
    EXPECT_EQ(DebugLabel::Instance(), nullptr);
}

TEST_F(DebugLabelsTest, FrameRateSettlesAndMovesGraduallyOnUnscaledTime) {
    auto& fps = Add<FpsDisplay>("Fps");
    // Were scaled time used, a frame of 1/60 s would count as 1/240 s and the display would settle
    // at 240.
    Engine::Time::SetTimeScale(0.25f);  // the display ignores the game's time scale
    Step(200, 1.0f / 60);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"FPS: 60"});
    Step(5, 1.0f / 30);
    // Skips the five characters of "FPS: ". After five slower frames the number must have left 60
    // but not yet be near 30, which shows the smoothing.
    const int after5 = std::stoi(Drawn().front().substr(5));
    EXPECT_GT(after5, 40);
    EXPECT_LT(after5, 60);
    Step(100, 1.0f / 30);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"FPS: 30"});
    // The time scale is static, so it is set back for the tests that follow.
    Engine::Time::SetTimeScale(1);
    EXPECT_GT(fps.SmoothedDeltaTime(), 0);
}

}  // namespace

#include "engine/render/Gizmos.h"
#include "engine/render/Resources.h"
#include "toolkit/debug_utilities/MoreGizmos.h"

namespace {

using Orlemby::DebugUtilities::MoreGizmos;

// Draws the three shapes in the gizmo pass.
class GizmoShapes : public Engine::Component {
protected:
    // The rotations are identity, so the expected matrices hold only a translation or a scale. The
    // last argument picks wireframe: true for the cube, false for the other two.
    void DrawGizmos() override {
        MoreGizmos::DrawCircle({1, 2, 3}, Engine::Quaternion(1, 0, 0, 0), 0.5f, false);
        MoreGizmos::DrawCube({0, 0, 0}, Engine::Quaternion(1, 0, 0, 0), {2, 3, 4}, true);
        MoreGizmos::DrawSquare({0, 0, 0}, Engine::Quaternion(1, 0, 0, 0), {5, 5, 1}, false);
    }
};

// Commands come in the order of the draw calls: circle, cube, square. The mesh checks rely on
// LoadMesh giving the same result for the same path.
TEST_F(DebugLabelsTest, GizmoShapesUseThePrimitiveMeshesAtTheirAuthoredSize) {
    Runtime().SetDebugDraw(true);
    Add<GizmoShapes>("Shapes");
    Step(1);
    const auto& commands = Engine::Gizmos::Commands();
    ASSERT_EQ(commands.size(), 3u);
    using Kind = Engine::GizmoCommand::Kind;
    EXPECT_EQ(commands[0].kind, Kind::Mesh);
    EXPECT_EQ(commands[1].kind, Kind::WireMesh);
    // Radius 0.5: the unit-diameter circle at scale 1, moved to its position.
    EXPECT_EQ(commands[0].transform, glm::translate(Engine::Matrix4x4(1.0f), Engine::Vector3(1, 2, 3)));
    EXPECT_EQ(commands[1].transform, glm::scale(Engine::Matrix4x4(1.0f), Engine::Vector3(2, 3, 4)));
    EXPECT_EQ(commands[0].mesh, Engine::Resources::LoadMesh("Meshes/Primitives/Circle"));
    EXPECT_EQ(commands[2].mesh, Engine::Resources::LoadMesh("Meshes/Primitives/Square"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
