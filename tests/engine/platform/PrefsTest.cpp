#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <limits>
#include <thread>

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
    // What a crash between writing a temporary file and renaming it leaves behind.
    Write("prefs.json.tmp", "{\"Level\": 9");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 4);
    Prefs::SetInt("Level", 5);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    EXPECT_EQ(Files(), (std::vector<std::string>{"prefs.json", "prefs.json.tmp"}));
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

// A value the game can't use is never silently replaced: the file as it was is kept aside,
// once, and the values that were fine are written back.
TEST_F(PrefsFile, WrongTypedOrOutOfRangeValuesKeepTheFileAside) {
    struct Case {
        const char* level;
        int expected;
    };
    const Case cases[] = {{"\"five\"", 1},   {"5.5", 1}, {"4294967336", 1}, {"-4", 1},
                          {"2147483648", 1}, {"[7]", 1}, {"7", 7}};
    for (const Case& c : cases) {
        const std::string original = std::string(R"({"Name": "Fern", "Level": )") + c.level + "}";
        Write("prefs.json", original);
        Prefs::Reload();
        log.Clear();
        EXPECT_EQ(Prefs::GetInt("Level", 1, 0, std::numeric_limits<int>::max()), c.expected) << c.level;
        EXPECT_EQ(Prefs::GetInt("Level", 1, 0, std::numeric_limits<int>::max()), c.expected) << c.level;
        const bool refused = c.expected == 1;
        EXPECT_EQ(log.Count(LogLevel::Warning), refused ? 1 : 0) << c.level;
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetString("Name"), "Fern") << c.level;
        for (const std::string& name : Files()) {
            if (name == "prefs.json") continue;
            EXPECT_TRUE(refused) << c.level;
            EXPECT_EQ(name.rfind("prefs.json.corrupt-", 0), 0u) << name;
            std::ifstream kept(DataDir() / name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), original);
            std::filesystem::remove(DataDir() / name);
        }
    }
    // Floats are checked against float range, strings against their type.
    Write("prefs.json", R"({"Volume": 1e39, "Name": 3})");
    Prefs::Reload();
    log.Clear();
    EXPECT_EQ(Prefs::GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("Name", "x"), "x");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(Files().size(), 3u);
}

// Files from other hands: nesting no prefs file has, a number beyond double range, a file too
// big to be ours. Each is kept aside and never walked by a recursive writer.
TEST_F(PrefsFile, DeepNestingAndHugeNumbersAreRefusedOnLoad) {
    const std::string deep =
        R"({"Level": 3, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& hostile : {deep, std::string(R"({"Level": 1e400})")}) {
        Write("prefs.json", hostile);
        Prefs::Reload();
        log.Clear();
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        Prefs::SetInt("Level", 2);
        EXPECT_EQ(Files().size(), 2u);
        for (const std::string& name : Files())
            if (name != "prefs.json") std::filesystem::remove(DataDir() / name);
    }
}

// Written compact, so a file read and written back never grows by its formatting.
TEST_F(PrefsFile, WritesAreCompact) {
    Write("prefs.json", "{\n    \"Level\": 2,\n    \"x\": [[1, 2], {\"a\": []}]\n}");
    Prefs::Reload();
    Prefs::SetInt("Level", Prefs::GetInt("Level") + 1);
    std::ifstream in(Prefs::FilePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "{\"Level\":3,\"x\":[[1,2],{\"a\":[]}]}\n");
}

// A link planted where a temporary file could be is neither followed nor becomes the prefs file.
TEST_F(PrefsFile, APlantedSymlinkIsNotFollowed) {
    const std::filesystem::path target = DataDir() / "target";
    Write("target", "keep me");
    std::filesystem::create_symlink(target, DataDir() / "prefs.json.tmp");
    Prefs::SetInt("Level", 6);
    std::ifstream kept(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(Prefs::FilePath()));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Level"), 6);
}

// Two writers of one file (two instances on one folder) never share a temporary file: every
// write succeeds and the file is always one of them, whole.
TEST_F(PrefsFile, ConcurrentWritersEachWriteWholeFiles) {
    const std::filesystem::path path = DataDir() / "shared.json";
    std::atomic<int> failures{0};
    auto writer = [&](char c) {
        const std::string content(4096, c);
        for (int i = 0; i < 200; ++i)
            if (!WriteFileAtomically(path, content)) ++failures;
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(content == std::string(4096, 'a') || content == std::string(4096, 'b'));
    EXPECT_EQ(Files(), std::vector<std::string>{"shared.json"});
}

// A file that is there but can't be read is not corrupt: it is left alone, reported, and never
// written over. (A folder in its place; permissions don't stop the root user tests may run as.)
TEST_F(PrefsFile, AnUnreadableFileIsReportedNotKeptAsideNorOverwritten) {
    std::filesystem::create_directories(DataDir() / "prefs.json" / "inside");
    Prefs::Reload();
    log.Clear();
    EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Prefs::SetInt("Level", 2);
    EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(std::filesystem::is_directory(DataDir() / "prefs.json" / "inside"));
    EXPECT_TRUE(Application::SaveFailed());
}

// A FIFO in the file's place would block the open for ever, a device would be read for ever:
// both are reported as unreadable at once, left alone and never written over.
TEST_F(PrefsFile, AFifoOrADeviceInTheFilesPlaceIsRefusedWithoutBlocking) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        std::filesystem::remove(DataDir() / "prefs.json");
        if (fifo)
            ASSERT_EQ(::mkfifo((DataDir() / "prefs.json").c_str(), 0600), 0);
        else
            std::filesystem::create_symlink("/dev/zero", DataDir() / "prefs.json");
        Prefs::Reload();
        Application::ClearSaveFailure();
        log.Clear();
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Messages(LogLevel::Error)[0].find(fifo ? "a FIFO, not a regular file"
                                                             : "a character device, not a regular file"),
                  std::string::npos)
            << log.Messages(LogLevel::Error)[0];
        Prefs::SetInt("Level", 2);
        EXPECT_EQ(Files(), std::vector<std::string>{"prefs.json"});
        EXPECT_TRUE(Application::SaveFailed());
    }
}

// A data folder that can't be written is told once, however many saves fail after.
TEST_F(PrefsFile, AnUnwritableDataFolderIsReportedOnce) {
    Write("plain-file", "x");
    Application::SetDataPath(DataDir() / "plain-file" / "tallgrass");
    Prefs::Reload();
    log.Clear();
    EXPECT_FALSE(Application::CheckDataFolder());
    EXPECT_TRUE(Application::SaveFailed());
    Prefs::SetInt("Level", 2);
    Prefs::SetInt("Level", 3);
    const auto errors = log.Messages(LogLevel::Error);
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(),
                      [](const std::string& m) { return m.rfind("Can't save in the data folder", 0) == 0; }),
        1);
    EXPECT_NE(Application::SaveFailureNote().find("plain-file"), std::string::npos);
    Application::SetDataPath(DataDir());
    Application::ClearSaveFailure();
    // What a run killed in the middle of its check leaves behind is no obstacle.
    Write(fmt::format(".write-check-{}", ::getpid()), "");
    EXPECT_TRUE(Application::CheckDataFolder());
    EXPECT_FALSE(Application::SaveFailed());
    EXPECT_FALSE(std::filesystem::exists(DataDir() / fmt::format(".write-check-{}", ::getpid())));
}

// Two runs on one data folder lost each other's wins: one run at a time owns it, and a second is
// told which process holds it. The owner clears what crashed runs left beside their saves.
TEST_F(PrefsFile, OneRunAtATimeOwnsTheDataFolder) {
    for (const char* name :
         {"prefs.json.tmp-4242-0-1a2b3c", ".write-check-4242", "notes.txt", "prefs.json.tmp"})
        Write(name, "x");
    int claimed[2], release[2];
    ASSERT_EQ(::pipe(claimed), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        std::string why;
        const char ok = Application::ClaimDataFolder(why) ? '1' : '0';
        char done = 0;
        const bool talked = ::write(claimed[1], &ok, 1) == 1 && ::read(release[0], &done, 1) >= 0;
        ::_exit(talked ? 0 : 1);
    }
    char ok = 0;
    ASSERT_EQ(::read(claimed[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
    std::string why;
    EXPECT_FALSE(Application::ClaimDataFolder(why));
    EXPECT_NE(why.find(fmt::format("is in use by another run of the game (process {})", other)),
              std::string::npos)
        << why;
    EXPECT_EQ(Files(), (std::vector<std::string>{"notes.txt", "prefs.json.tmp", "tallgrass.lock"}));
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(status, 0);
    for (int fd : {claimed[0], claimed[1], release[0], release[1]}) ::close(fd);
    EXPECT_TRUE(Application::ClaimDataFolder(why)) << why;
}

TEST(Folders, IsInsideFolderRefusesPathsThatLeaveIt) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "tallgrass-folder-test";
    EXPECT_TRUE(IsInsideFolder(base, "save.bin"));
    EXPECT_TRUE(IsInsideFolder(base, "a/b/../save.bin"));
    EXPECT_FALSE(IsInsideFolder(base, "../save.bin"));
    EXPECT_FALSE(IsInsideFolder(base, "/etc/passwd"));
    EXPECT_FALSE(IsInsideFolder(base, "."));
}

}  // namespace
