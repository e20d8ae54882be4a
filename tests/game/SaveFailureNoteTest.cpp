/*
 * Runs a SaveFailureNote alone in a scene and checks that its text reaches the Gui labels once a
 * save failure has been reported. The report goes to Application, not to the note, so a frame has
 * to pass before the note shows it.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "engine/pipeline/RenderPipeline.h"
#include "engine/platform/Application.h"
#include "engine/ui/Gui.h"
#include "game/SaveFailureNote.h"
#include "tests/support/SceneTest.h"

namespace {

class SaveFailureNoteTest : public TestSupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>());
        Load([&](Engine::Scene& scene) {
            note = &scene.CreateObject("Note").AddComponent<SaveFailureNote>();
        });
    }
    // Compares whole labels, so a label that merely contains the text does not count.
    bool Drawn(const std::string& text) const {
        const auto& labels = Engine::Gui::Labels();
        return std::any_of(labels.begin(), labels.end(), [&](auto& l) { return l.text == text; });
    }
    SaveFailureNote* note = nullptr;
};

// Nothing on screen while saves work; the application's note once the data folder fails.
TEST_F(SaveFailureNoteTest, ShowsTheNoteOnlyAfterASaveFailed) {
    // Frames run first, so a note that showed itself without a failure would be caught.
    Step(2);
    EXPECT_FALSE(note->Shown());
    Engine::Application::ReportSaveFailure(DataDir() / "prefs.json", "Read-only file system");
    Step();
    EXPECT_TRUE(note->Shown());
    const std::string text = Engine::Application::SaveFailureNote();
    EXPECT_NE(text.find(DataDir().string()), std::string::npos) << text;
    EXPECT_TRUE(Drawn(text));
}

}  // namespace
