// The Photo button writes an opaque picture under a name of its own and says so on screen.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PhotoNote.h"
#include "tests/app/scenes/GameSceneFixture.h"

namespace {

// The tests press the Photo button in the loaded game scene, then compare the note's labels with
// the files found in the data folder.
class PhotoNoteTest : public TestSupport::GameSceneTest {
protected:
    void Photo() { Object("Screenshot").GetComponent<Engine::Button>()->Click(); }
    PhotoNote& Note() { return *Scene().FindComponent<PhotoNote>(); }
    std::string Text(const char* child) {
        return Object("Photo Note")
            .GetTransform()
            .Find(child)
            ->Object()
            .GetComponent<Engine::Text>()
            ->GetText();
    }
    std::string FileShown() {
        return Object("Photo Note")
            .GetTransform()
            .Find("File")
            ->Object()
            .GetComponent<Engine::Text>()
            ->GetText();
    }
    // A missing folder gives an empty set, because directory_iterator would throw on a path that
    // does not exist.
    std::set<std::string> Files() {
        std::set<std::string> names;
        const auto folder = DataDir() / "screenshots";
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(PhotoNoteTest, EachPhotoIsItsOwnOpaqueFileNamedOnScreenForAFewSeconds) {
    LoadGame();
    EXPECT_FALSE(Note().Shown());
    Photo();
    // Two photos share one frame and a third follows a frame later, so a name that repeated within
    // a frame or across frames would leave fewer than 3 files.
    Photo();
    Step();
    Photo();
    Step();
    const std::set<std::string> files = Files();
    ASSERT_EQ(files.size(), 3u);
    ASSERT_TRUE(Note().Shown());
    // The note names the last file written.
    EXPECT_TRUE(files.count(FileShown())) << FileShown();
    // rfind from position 0 can match only at the start, so the result is 0 for a name with this
    // prefix and npos otherwise.
    EXPECT_EQ(FileShown().rfind("tallgrass(540x960)", 0), 0u) << FileShown();
    for (const std::string& name : files) {
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels makes stb return RGBA whatever the file holds, so the alpha of
        // pixel i is at i * 4 + 3.
        unsigned char* pixels = stbi_load((DataDir() / "screenshots" / name).c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << name;
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        bool opaque = true;
        // Stops at the first pixel that is not opaque, which gives one failure per file instead of
        // one per pixel.
        for (int i = 0; i < w * h && opaque; ++i) opaque = pixels[i * 4 + 3] == 255;
        stbi_image_free(pixels);
        EXPECT_TRUE(opaque) << name;
    }
    StepSeconds(3.5f);
    EXPECT_FALSE(Note().Shown());
}

// A photo that can't be written says so instead of staying silent.
TEST_F(PhotoNoteTest, APhotoThatCannotBeWrittenIsToldOnScreen) {
    LoadGame();
    { std::ofstream(DataDir() / "screenshots") << "a plain file where the folder should be"; }
    // The stream above is closed by now, so a plain file already occupies the folder's path.
    Photo();
    Step();
    ASSERT_TRUE(Note().Shown());
    EXPECT_EQ(Text("Title"), PhotoNote::kNotSavedText);
    EXPECT_EQ(Text("File"), "Can't write in screenshots");
    EXPECT_FALSE(log.Entries().empty());
}

}  // namespace
