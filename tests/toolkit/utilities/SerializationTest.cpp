/*
 * Checks that object graphs survive a save and a load, and that damaged or crafted files are
 * refused. The tests save through the utility or write raw bytes, load the result and count the
 * warnings: a refused file gives one warning and a fresh object, not an exception. WriteCrafted
 * puts a matching header on a payload of the test's choosing, so that the payload itself is what
 * gets judged. The replaced operator new notes the largest request while a flag is set, which
 * shows whether a false length was believed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/SceneTest.h"
#include "toolkit/utilities/SerializationUtility.h"

using Orlemby::Utilities::SerializationUtility;

// The largest single allocation while armed: a crafted length must be refused before a
// container is sized for it, which no exception handler can show afterwards.
namespace {
// Off except around the load under test, since the replaced operators serve the whole program, the
// test framework included.
std::atomic<bool> allocationsWatched{false};
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

// GCC pairs the free below with the new expressions it inlines, not with this replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Only atomics are touched here: anything that allocates would call this operator again.
    if (allocationsWatched.load(std::memory_order_relaxed) && size > largestAllocation.load())
        largestAllocation = size;
    // malloc(0) may return null, which would look like a failure, while operator new has to return
    // a pointer for size 0 too.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to be replaced along with new, so that memory from malloc goes back to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call this sized form instead, so it must release memory the same way.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

struct Node {
    std::string name;
    std::vector<int> values;
    template <class A>
    void serialize(A& archive) {
        // This order is the order in the file: the crafted payloads below give a name length first
        // and then a value count.
        archive(name, values);
    }
};

// A recursive type: a file can chain it as deep as its size allows.
struct Chain {
    std::shared_ptr<Chain> next;
    template <class A>
    void serialize(A& archive) {
        archive(next);
    }
};

struct Graph {
    // The default tells a fresh object from a loaded one, so tests that look at it save some other
    // number.
    int version = 3;
    std::shared_ptr<Node> left;
    std::shared_ptr<Node> right;
    std::vector<std::shared_ptr<Node>> all;
    template <class A>
    void serialize(A& archive) {
        archive(version, left, right, all);
    }
};

// Two shared objects of different types, each of which a file may name by id.
struct Mixed {
    std::shared_ptr<std::vector<int>> numbers;
    std::shared_ptr<std::string> text;
    template <class A>
    void serialize(A& archive) {
        archive(numbers, text);
    }
};

// Fails half way through writing, like a save interrupted by an error.
struct Exploding {
    template <class A>
    void serialize(A& archive) {
        // Output has already been produced when the exception comes, so a writer working directly
        // on the target would leave it damaged.
        archive(std::string(1000, 'x'));
        throw std::runtime_error("boom");
    }
};

class SerializationTest : public TestSupport::SceneTest {
protected:
    std::filesystem::path FileOf(const std::string& name) const { return DataDir() / name; }
    void Truncate(const std::string& name, size_t keep) { std::filesystem::resize_file(FileOf(name), keep); }
    // A file with a well-formed header around any payload: what a crafted file looks like.
    void WriteCrafted(const std::string& name, const std::string& payload) {
        // This is 64-bit FNV-1a over the payload. It has to agree with the loader's own sum, or
        // the file would be refused before its payload is looked at.
        uint64_t hash = 0xcbf29ce484222325ull;
        // Without the cast, a char above 0x7f could be sign-extended and change the upper bits of
        // the hash.
        for (const char c : payload) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // The header is 24 bytes: this mark, a 4-byte 1, then payload size and hash in 8 bytes
        // each, with the lowest byte first.
        std::string file = "ORLS";
        auto put = [&](uint64_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(value >> (8 * i)));
        };
        put(1, 4);
        put(payload.size(), 8);
        put(hash, 8);
        std::ofstream(FileOf(name), std::ios::binary) << file + payload;
    }
    // The same byte order as in the header, for building payloads: Little(9, 8) is a 9 followed by
    // seven zero bytes.
    static std::string Little(uint64_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
        return out;
    }
};

TEST_F(SerializationTest, RoundTripKeepsValuesSharingAndNulls) {
    Graph graph;
    graph.version = 9;
    graph.left = std::make_shared<Node>(Node{"leaf", {1, 2, 3}});
    // The same object, not an equal one, is reachable three ways. After loading, the pointers must
    // be equal again.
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

    // A saved null comes back as null, which differs from a missing file, where the loader makes a
    // new object.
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
    // If bytes of the longer save stayed behind, the file would no longer match its header and the
    // load would warn.
    SerializationUtility::SaveToPersistentDataPath("slot", small);
    const auto loaded = SerializationUtility::LoadFromPersistentDataPath<Graph>("slot");
    EXPECT_EQ(loaded.version, 4);
    EXPECT_EQ(loaded.left, nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(SerializationTest, MissingTruncatedOrDamagedFilesGiveAFreshObject) {
    // A file that does not exist is a normal case: a default object and no warning.
    const auto missing = SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Graph>>("none");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->version, 3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);

    Graph graph;
    graph.version = 11;
    graph.left = std::make_shared<Node>(Node{"n", std::vector<int>(100, 1)});
    SerializationUtility::SaveToPersistentDataPath("a", graph);
    // Taken once, as each round below saves the same graph again.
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
             // Opening for both in and out keeps the content, so one byte is replaced in place;
             // out alone would empty the file.
             std::fstream f(FileOf("a"), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(size - 5));
             f.put('\x7f');
         }},
        {"not ours", [&] { std::ofstream(FileOf("a"), std::ios::binary) << "plain text, not a save"; }},
    };
    for (const Damage& d : damages) {
        // Each round starts from a good file, so the damages do not add up.
        SerializationUtility::SaveToPersistentDataPath("a", graph);
        d.apply();
        log.Clear();
        const auto loaded = SerializationUtility::LoadFromPersistentDataPath<Graph>("a");
        EXPECT_EQ(loaded.version, 3) << d.what;
        // The saved graph had a left node, so null shows that nothing half read is handed out.
        EXPECT_EQ(loaded.left, nullptr) << d.what;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << d.what;
    }
}

TEST_F(SerializationTest, CraftedLengthsAndDepthAreRefusedBeforeAllocating) {
    const std::string littleEndian(1, '\x01');
    std::string chain = littleEndian;
    // Each link is a 4-byte id with the top bit set, meaning a new object whose data follows. That
    // data is just the next pointer, so 200,000 nested links fit in about 800 kB, and the 0 after
    // the loop is the closing null.
    for (uint32_t i = 1; i <= 200000; ++i) chain += Little(0x80000000u | i, 4);
    chain += Little(0, 4);
    struct Case {
        const char* what;
        std::string payload;
    };
    // Lengths take 8 bytes. The last case claims 9 characters with 8 left, so being off by one has
    // to be noticed too.
    const Case cases[] = {
        {"a name of 2^28 bytes", littleEndian + Little(1ull << 28, 8)},
        {"2^26 values after an empty name", littleEndian + Little(0, 8) + Little(1ull << 26, 8)},
        {"a name of 3*10^18 bytes", littleEndian + Little(3000000000000000000ull, 8)},
        {"a name longer than what is left", littleEndian + Little(9, 8) + "12345678"},
    };
    for (const Case& c : cases) {
        WriteCrafted("crafted", c.payload);
        log.Clear();
        largestAllocation = 0;
        // Watching starts after the file is written and stops before the checks, so only the load
        // is measured.
        allocationsWatched = true;
        const Node loaded = SerializationUtility::LoadFromPersistentDataPath<Node>("crafted");
        allocationsWatched = false;
        EXPECT_TRUE(loaded.name.empty() && loaded.values.empty()) << c.what;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << c.what;
        // The files are tiny, so a request of 1 MiB or more could only come from believing the
        // stated length: 2^26 four-byte values would ask for 256 MiB.
        EXPECT_LT(largestAllocation.load(), 1u << 20) << c.what;
    }

    WriteCrafted("chain", chain);
    log.Clear();
    // Reading so many nested links by recursion could exhaust the stack. The loader has to give up
    // with a warning, and the caller gets a new object, not null.
    EXPECT_NE(SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Chain>>("chain"), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);

    // A chain of reasonable depth still round-trips.
    auto head = std::make_shared<Chain>();
    Chain* tail = head.get();
    // tail moves on to each new object, which makes 101 objects joined by 100 links.
    for (int i = 0; i < 100; ++i) tail = (tail->next = std::make_shared<Chain>()).get();
    SerializationUtility::SaveToPersistentDataPath("short-chain", head);
    auto loaded = SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Chain>>("short-chain");
    int links = 0;
    // Stops at the object without a successor, so it counts links and not objects.
    for (Chain* c = loaded.get(); c->next; c = c->next.get()) ++links;
    EXPECT_EQ(links, 100);
}

// Shared objects are named by an untyped id in the file: a crafted one must not make a pointer
// of one type share an object of another, nor name an object that never came.
TEST_F(SerializationTest, APointerCanOnlyShareAnObjectOfItsOwnType) {
    const std::string littleEndian(1, '\x01');
    // numbers: new object 1, a vector of one int; text: "the object 1 again", or object 7.
    const std::string numbers = Little(0x80000001u, 4) + Little(1, 8) + Little(42, 4);
    // Without the top bit an id refers back to an earlier object. Object 1 exists but is a vector,
    // not a string; object 7 was never defined.
    for (const uint32_t id : {1u, 7u}) {
        WriteCrafted("mixed", littleEndian + numbers + Little(id, 4));
        log.Clear();
        const Mixed loaded = SerializationUtility::LoadFromPersistentDataPath<Mixed>("mixed");
        EXPECT_EQ(loaded.text, nullptr) << id;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << id;
    }
    // Sharing between pointers of one type still loads: see RoundTripKeepsValuesSharingAndNulls.
}

TEST_F(SerializationTest, FailedSaveKeepsTheLastGoodFile) {
    Graph graph;
    graph.version = 5;
    SerializationUtility::SaveToPersistentDataPath("keep", graph);
    // Unlike a failed load, a failed save passes its exception on to the caller.
    EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath("keep", Exploding{}), std::runtime_error);
    // Still the first save's number, so the partial output never took the place of the good file.
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Graph>("keep").version, 5);
}

TEST_F(SerializationTest, FileNamesThatLeaveTheDataFolderAreRefused) {
    const std::filesystem::path outside = DataDir().parent_path() / "escaped.sav";
    // The second name starts inside the folder and leaves it only once the dots are resolved. The
    // third is an absolute path, and the last two name no file inside the folder.
    for (const std::string& name : {std::string("../escaped.sav"), std::string("sub/../../escaped.sav"),
                                    outside.string(), std::string(), std::string(".")}) {
        EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath(name, Graph{}), std::invalid_argument)
            << name;
        EXPECT_THROW(SerializationUtility::LoadFromPersistentDataPath<Graph>(name), std::invalid_argument)
            << name;
    }
    // A refused save must not have written anything before it threw.
    EXPECT_FALSE(std::filesystem::exists(outside));

    // Dots alone are no reason to refuse: this name resolves to inside.sav within the folder.
    SerializationUtility::SaveToPersistentDataPath("sub/../inside.sav", Graph{});
    EXPECT_TRUE(std::filesystem::exists(FileOf("inside.sav")));
}

}  // namespace
