/*
 * Tests how the asset folder and its font are chosen, mostly on temporary folder trees. Find is
 * handed the environment value and the executable's path directly, while FontFile is steered
 * through the real TALLGRASS_ASSETS variable, which the test sets and clears again.
 */
#include "engine/platform/AssetFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/SceneTest.h"

using Engine::AssetFolder;

namespace {

// On Linux this link names the running binary, wherever the build put it.
std::filesystem::path RunningTest() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

// An installed tree: <prefix>/bin/tallgrass and <prefix>/share/tallgrass/.
struct InstalledTree {
    TestSupport::TempDir prefix;
    InstalledTree() {
        std::filesystem::create_directories(prefix.Path() / "bin");
        std::filesystem::create_directories(prefix.Path() / "share" / "tallgrass" / "shaders");
    }
    // Only a path: the file itself is never created, since the lookup needs just the place where
    // the executable would be.
    std::filesystem::path Executable() const { return prefix.Path() / "bin" / "tallgrass"; }
    std::filesystem::path Share() const { return prefix.Path() / "share" / "tallgrass"; }
};

TEST(AssetFolder, IsFoundInOrderEnvironmentInstalledSourceTree) {
    InstalledTree installed;
    TestSupport::TempDir elsewhere;
    const std::filesystem::path stray = elsewhere.Path() / "bin" / "tallgrass";

    // The variable wins even over an installed tree that exists, and its value comes back
    // unchanged.
    EXPECT_EQ(AssetFolder::Find("/somewhere/else", installed.Executable()), "/somewhere/else");
    EXPECT_EQ(AssetFolder::Find("", installed.Executable()), installed.Share()) << "empty reads as unset";
    EXPECT_EQ(AssetFolder::Find(nullptr, installed.Executable()), installed.Share());
    // The test binary sits in a build tree: its source tree's assets are found.
    const std::filesystem::path source = AssetFolder::Find(nullptr, RunningTest());
    EXPECT_TRUE(std::filesystem::is_regular_file(source / "shaders" / "unlit_color.vert")) << source;
    EXPECT_TRUE(std::filesystem::is_directory(source / "maps")) << source;
    // Nothing there: the installed path, so that the caller's "missing file" error names it.
    EXPECT_EQ(AssetFolder::Find(nullptr, stray), (elsewhere.Path() / "share" / "tallgrass"));
}

TEST(AssetFolder, FontIsTheBundledCopyElseTheSystemOne) {
    TestSupport::TempDir assets;
    ::setenv("TALLGRASS_ASSETS", assets.Path().c_str(), 1);
    // With nothing in the override folder yet this is the system font, which then serves as the
    // source of the bundled copy.
    const std::filesystem::path system = AssetFolder::FontFile();
    EXPECT_TRUE(std::filesystem::is_regular_file(system)) << system;
    EXPECT_EQ(system.filename(), "DejaVuSans.ttf");

    std::filesystem::create_directories(assets.Path() / "fonts");
    std::filesystem::copy_file(system, assets.Path() / "fonts" / "DejaVuSans.ttf");
    EXPECT_EQ(AssetFolder::FontFile(), assets.Path() / "fonts" / "DejaVuSans.ttf");
    ::unsetenv("TALLGRASS_ASSETS");
}

}  // namespace
