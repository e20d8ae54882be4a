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

// A build tree outside the source tree (cmake -S src -B elsewhere): its executables find the
// source tree through the marker at their build's root, at any depth; a program at the same
// depth elsewhere, or under a build tree whose marker names no assets, finds nothing.
TEST(AssetFolder, AnOutOfTreeBuildFindsItsOwnSourceTreeOnly) {
    TestSupport::TempDir source, build, elsewhere;
    std::filesystem::create_directories(source.Path() / "assets" / "shaders");
    const std::filesystem::path relative = (source.Path() / "assets").lexically_relative(build.Path());
    std::ofstream(build.Path() / "tallgrass-source-assets.txt") << relative.string() << "\n";
    const std::filesystem::path assets = source.Path() / "assets";
    EXPECT_EQ(AssetFolder::Find(nullptr, build.Path() / "app" / "tallgrass"), assets);
    EXPECT_EQ(AssetFolder::Find(nullptr, build.Path() / "tests" / "deep" / "tests_x"), assets);
    // The same depth as the build's executables, without a marker above it.
    for (const auto& stray : {elsewhere.Path() / "app" / "tallgrass", elsewhere.Path() / "tallgrass"})
        EXPECT_EQ(AssetFolder::Find(nullptr, stray),
                  (stray.parent_path() / "../share/tallgrass").lexically_normal())
            << stray;
    // A marker whose way leads to no assets: the installed path, not a search further up.
    std::filesystem::create_directories(build.Path() / "inner");
    std::ofstream(build.Path() / "inner" / "tallgrass-source-assets.txt") << "nowhere\n";
    EXPECT_EQ(AssetFolder::Find(nullptr, build.Path() / "inner" / "app" / "tallgrass"),
              (build.Path() / "inner" / "share" / "tallgrass"));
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
