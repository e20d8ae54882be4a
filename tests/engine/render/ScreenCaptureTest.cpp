// Screen captures are opaque and never replace a file, whichever device drew them.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Screenshot.h"
#include "engine/render/ScreenCapture.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace RenderTests {

namespace {

class ScreenCaptureTest : public RenderFixture {
protected:
    // A see-through clear colour and a half-transparent quad: what left the back buffer's alpha
    // below 1 in the game's photos.
    void SeeThroughScene() {
        // An orthographic size of 3 is half the view's height, so 8 x 6 pixels show 8 x 6 units.
        // The 4 x 3 quad leaves a border where the bare clear colour shows, and both kinds of
        // pixel reach the capture.
        Screen::SetSize(8, 6);
        auto& camera = Add<Camera>("Main");
        camera.Object().SetTag("MainCamera");
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(3);
        camera.SetBackgroundColor({0.2f, 0.4f, 0.6f, 0.0f});
        camera.GetTransform().SetPosition({0, 0, -10});
        auto& quad = Create("Glass");
        quad.GetTransform().SetLocalScale({4, 3, 1});
        quad.AddComponent<MeshFilter>().SetMesh(Primitives::Quad());
        auto glass = std::make_shared<Material>("Transparent/Diffuse");
        glass->SetMainColor({1, 1, 1, 1});
        // The main colour keeps an alpha of 1; the see-through part is set by this separate shader
        // value.
        glass->SetFloat("_Alpha", 0.4f);
        quad.AddComponent<MeshRenderer>().SetMaterial(glass);
    }

    // Alpha of every pixel of a PNG file, as written (no conversion).
    static std::vector<int> Alphas(const std::filesystem::path& file, int& channels) {
        int w = 0, h = 0;
        // Asking for 4 channels puts alpha at byte 3 of each pixel whatever the file holds;
        // channels receives the file's own count.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        std::vector<int> alphas;
        // An unreadable file gives an empty list, which the caller's size check turns into a
        // failure.
        if (!pixels) return alphas;
        for (int i = 0; i < w * h; ++i) alphas.push_back(pixels[i * 4 + 3]);
        stbi_image_free(pixels);
        return alphas;
    }
};

TEST_F(ScreenCaptureTest, CapturesAreOpaqueThroughBothPaths) {
    SeeThroughScene();
    const auto pending = DataDir() / "pending.png";
    const auto now = DataDir() / "now.png";
    // This capture is requested before the frame and written during Step. CaptureNow writes at
    // once, so it has to come after Step, when there is a drawn frame to read.
    ScreenCapture::CaptureScreenshot(pending);
    Step();
    ASSERT_TRUE(ScreenCapture::CaptureNow(now));
    for (const auto& file : {pending, now}) {
        SCOPED_TRACE(file.filename().string());
        int channels = 0;
        const std::vector<int> alphas = Alphas(file, channels);
        // 8 x 6 pixels make 48 alphas; checking the count first keeps the loop from passing on an
        // empty list.
        ASSERT_EQ(alphas.size(), 48u);
        for (int a : alphas) ASSERT_EQ(a, 255);
    }
    Vector2Int size;
    const std::vector<uint8_t> screen = ScreenCapture::ReadScreen(size);
    for (size_t i = 3; i < screen.size(); i += 4) ASSERT_EQ(screen[i], 255);
}

// Three presses in one second used to leave one file: each now gets its own, and the name
// actually written is what the save reports.
TEST_F(ScreenCaptureTest, CapturesOfOneNameAreNumberedAndEachIsReported) {
    SeeThroughScene();
    std::vector<std::filesystem::path> reported;
    auto saved = ScreenCapture::OnSaved();
    // The handler writes to reported by reference. The connection is declared after the vector, so
    // it is destroyed first.
    ScopedConnection<const std::filesystem::path&> connection(
        saved, saved.Add([&](const std::filesystem::path& p) { reported.push_back(p); }));
    const auto wanted = DataDir() / "shots" / "shot(8x6)1-2-2026_3-4-5.png";
    // Three requests wait together and share one Step, and a fourth follows a frame later.
    // Numbering must therefore hold both within a batch and against files already on disk.
    for (int i = 0; i < 3; ++i) ScreenCapture::CaptureScreenshot(wanted);
    Step();
    ScreenCapture::CaptureScreenshot(wanted);
    Step();
    // The first file keeps the plain name and the suffixes start at 2, in the order of the
    // requests.
    const std::vector<std::string> expected = {"shot(8x6)1-2-2026_3-4-5.png", "shot(8x6)1-2-2026_3-4-5_2.png",
                                               "shot(8x6)1-2-2026_3-4-5_3.png",
                                               "shot(8x6)1-2-2026_3-4-5_4.png"};
    ASSERT_EQ(reported.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reported[i].filename().string(), expected[i]);
        EXPECT_TRUE(std::filesystem::is_regular_file(reported[i]));
    }
    EXPECT_EQ(ScreenCapture::PendingCount(), 0);
}

TEST_F(ScreenCaptureTest, ANewPictureNeverReplacesAFileOrFollowsALink) {
    const auto folder = DataDir() / "shots";
    std::filesystem::create_directories(folder);
    const auto taken = folder / "a.png";
    std::ofstream(taken) << "keep me";
    // A planted link at the next name: its target must stay untouched.
    const auto target = DataDir() / "target.txt";
    std::ofstream(target) << "target";
    std::filesystem::create_symlink(target, folder / "a_2.png");
    const std::vector<uint8_t> pixel = {1, 2, 3, 255};
    // The plain name is a file and _2 is a link, and both count as taken, so the search ends at
    // _3.
    const auto written = WriteNewPng(taken, 1, 1, pixel);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->filename(), "a_3.png");
    // Both are opened after the write, so they show what the files hold now.
    std::ifstream keep(taken), link(target);
    std::string kept, linked;
    std::getline(keep, kept);
    std::getline(link, linked);
    EXPECT_EQ(kept, "keep me");
    EXPECT_EQ(linked, "target");
    // A picture too small for its size writes nothing.
    EXPECT_FALSE(WriteNewPng(folder / "b.png", 2, 2, pixel));
    // A 2 x 2 picture needs 16 bytes and gets 4; the refusal must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "b.png"));
}

TEST(Screenshot, NamesAndTheFormatWritten) {
    // Number 1 means the path as given. Higher numbers go before the extension, or at the end of a
    // name that has none.
    EXPECT_EQ(NumberedPath("dir/shot.png", 1), "dir/shot.png");
    EXPECT_EQ(NumberedPath("dir/shot.png", 12), "dir/shot_12.png");
    EXPECT_EQ(NumberedPath("shot", 2), "shot_2");
    for (const char* name : {"a.png", "b.PNG", "dir.x/c.Png"}) EXPECT_TRUE(IsPngPath(name)) << name;
    // Case does not matter, but the last extension of the file name decides: c.png.bmp is a bmp,
    // and in .png/d the dot belongs to the folder.
    for (const char* name : {"a.jpg", "b", "c.png.bmp", ".png/d"}) EXPECT_FALSE(IsPngPath(name)) << name;
}

}  // namespace

}  // namespace RenderTests
