#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/SceneTest.h"
#include "toolkit/utilities/SerializationUtility.h"

using Orlemby::Utilities::SerializationUtility;

namespace {

struct Node {
    std::string name;
    std::vector<int> values;
    template <class A>
    void serialize(A& archive) {
        archive(name, values);
    }
};

struct Graph {
    int version = 3;
    std::shared_ptr<Node> left;
    std::shared_ptr<Node> right;
    std::vector<std::shared_ptr<Node>> all;
    template <class A>
    void serialize(A& archive) {
        archive(version, left, right, all);
    }
};

// Fails half way through writing, like a save interrupted by an error.
struct Exploding {
    template <class A>
    void serialize(A& archive) {
        archive(std::string(1000, 'x'));
        throw std::runtime_error("boom");
    }
};

class SerializationTest : public TestSupport::SceneTest {
protected:
    std::filesystem::path FileOf(const std::string& name) const { return DataDir() / name; }
    void Truncate(const std::string& name, size_t keep) { std::filesystem::resize_file(FileOf(name), keep); }
};

TEST_F(SerializationTest, RoundTripKeepsValuesSharingAndNulls) {
    Graph graph;
    graph.version = 9;
    graph.left = std::make_shared<Node>(Node{"leaf", {1, 2, 3}});
    graph.right = graph.left;
    graph.all = {graph.left, nullptr};
    SerializationUtility::SaveToPersistentDataPath("graph.sav", graph);

    const auto loaded = SerializationUtility::LoadFromPersistentDataPath<Graph>("graph.sav");
    EXPECT_EQ(loaded.version, 9);
    ASSERT_NE(loaded.left, nullptr);
    EXPECT_EQ(loaded.left->name, "leaf");
    EXPECT_EQ(loaded.left->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loaded.left, loaded.right);
    ASSERT_EQ(loaded.all.size(), 2u);
    EXPECT_EQ(loaded.all[0], loaded.left);
    EXPECT_EQ(loaded.all[1], nullptr);

    SerializationUtility::SaveToPersistentDataPath("null.sav", std::shared_ptr<Graph>());
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Graph>>("null.sav"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(SerializationTest, ShorterSaveOverALongerOneLoadsBack) {
    Graph big;
    big.left = std::make_shared<Node>(Node{std::string(5000, 'a'), std::vector<int>(500, 7)});
    SerializationUtility::SaveToPersistentDataPath("slot", big);
    Graph small;
    small.version = 4;
    SerializationUtility::SaveToPersistentDataPath("slot", small);
    const auto loaded = SerializationUtility::LoadFromPersistentDataPath<Graph>("slot");
    EXPECT_EQ(loaded.version, 4);
    EXPECT_EQ(loaded.left, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(SerializationTest, MissingTruncatedOrDamagedFilesGiveAFreshObject) {
    const auto missing = SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Graph>>("none");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->version, 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

    Graph graph;
    graph.version = 11;
    graph.left = std::make_shared<Node>(Node{"n", std::vector<int>(100, 1)});
    SerializationUtility::SaveToPersistentDataPath("a", graph);
    const auto size = std::filesystem::file_size(FileOf("a"));
    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    const Damage damages[] = {
        {"truncated", [&] { Truncate("a", size / 2); }},
        {"header only", [&] { Truncate("a", 10); }},
        {"empty", [&] { Truncate("a", 0); }},
        {"flipped byte",
         [&] {
             std::fstream f(FileOf("a"), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(size - 5));
             f.put('\x7f');
         }},
        {"not ours", [&] { std::ofstream(FileOf("a"), std::ios::binary) << "plain text, not a save"; }},
    };
    for (const Damage& d : damages) {
        SerializationUtility::SaveToPersistentDataPath("a", graph);
        d.apply();
        log.Clear();
        const auto loaded = SerializationUtility::LoadFromPersistentDataPath<Graph>("a");
        EXPECT_EQ(loaded.version, 3) << d.what;
        EXPECT_EQ(loaded.left, nullptr) << d.what;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << d.what;
    }
}

TEST_F(SerializationTest, FailedSaveKeepsTheLastGoodFile) {
    Graph graph;
    graph.version = 5;
    SerializationUtility::SaveToPersistentDataPath("keep", graph);
    EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath("keep", Exploding{}), std::runtime_error);
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Graph>("keep").version, 5);
}

TEST_F(SerializationTest, FileNamesThatLeaveTheDataFolderAreRefused) {
    const std::filesystem::path outside = DataDir().parent_path() / "escaped.sav";
    for (const std::string& name : {std::string("../escaped.sav"), std::string("sub/../../escaped.sav"),
                                    outside.string(), std::string(), std::string(".")}) {
        EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath(name, Graph{}), std::invalid_argument)
            << name;
        EXPECT_THROW(SerializationUtility::LoadFromPersistentDataPath<Graph>(name), std::invalid_argument)
            << name;
    }
    EXPECT_FALSE(std::filesystem::exists(outside));

    SerializationUtility::SaveToPersistentDataPath("sub/../inside.sav", Graph{});
    EXPECT_TRUE(std::filesystem::exists(FileOf("inside.sav")));
}

}  // namespace
