#include <gtest/gtest.h>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "tests/support/SceneTest.h"

using namespace Engine;

namespace {

class PrefsFile : public TestSupport::SceneTest {
protected:
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(DataDir() / name, std::ios::binary) << content;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(DataDir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PrefsFile, ValuesSurviveARestart) {
    Prefs::SetInt("Level", 7);
    Prefs::SetString("Name", "Fern");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
    EXPECT_EQ(Prefs::GetString("Name"), "Fern");
    EXPECT_EQ(Prefs::GetInt("Missing", 3), 3);
    EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsFile, ACrashMidWriteKeepsTheOldValue) {
    Prefs::SetInt("Level", 4);
    // What a crash between writing the temporary file and renaming it leaves behind.
    Write("prefs.json.tmp", "{\"Level\": 9");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 4);
    Prefs::SetInt("Level", 5);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsFile, UnreadableContentIsKeptAsideWithAWarningAndDefaultsAreUsed) {
    for (const char* garbage : {"\x01\x02 not json at all", "[1, 2, 3]", ""}) {
        Write("prefs.json", garbage);
        Prefs::Reload();
        log.Clear();
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1) << garbage;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << garbage;
        auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].rfind("prefs.json.corrupt-", 0), 0u);
        std::ifstream kept(DataDir() / files[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);
        std::filesystem::remove(DataDir() / files[0]);
    }
}

TEST(Folders, IsInsideFolderRefusesPathsThatLeaveIt) {
    const std::filesystem::path base = "/tmp/tallgrass-folder-test";
    EXPECT_TRUE(IsInsideFolder(base, "save.bin"));
    EXPECT_TRUE(IsInsideFolder(base, "a/b/../save.bin"));
    EXPECT_FALSE(IsInsideFolder(base, "../save.bin"));
    EXPECT_FALSE(IsInsideFolder(base, "/etc/passwd"));
    EXPECT_FALSE(IsInsideFolder(base, "."));
}

}  // namespace
