#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "toolkit/utilities/SerializationUtility.h"

namespace Fuzz {

namespace {

struct Chain {
    std::unique_ptr<Chain> next;
    template <class A>
    void serialize(A& archive) {
        archive(next);
    }
};

// Something of every kind the persistence helpers are used with: text, numbers, containers,
// shared pointers (with their sharing), unique pointers and recursive types. Only leaves are
// shared: a file may link a shared pointer back to one that holds it (cereal keeps sharing,
// so such a cycle is well-formed), and a cycle of shared pointers is never freed, which would
// hide a real leak behind the type's own.
struct Saved {
    int32_t version = 0;
    double score = 0;
    bool flag = false;
    std::string name;
    std::vector<float> values;
    std::map<std::string, int> counts;
    std::vector<std::unique_ptr<Saved>> children;
    std::vector<std::shared_ptr<std::string>> tags;
    std::unique_ptr<std::string> note;
    std::unique_ptr<Chain> chain;
    template <class A>
    void serialize(A& archive) {
        archive(version, score, flag, name, values, counts, children, tags, note, chain);
    }
};

std::string WithHeader(std::string_view payload) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : payload) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    std::string file = "ORLS";
    auto put = [&](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(1, 4);
    put(payload.size(), 8);
    put(hash, 8);
    return file.append(payload);
}

}  // namespace

int SavedObject(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = DataFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = bytes.substr(0, 4) == "ORLS" ? std::string(bytes) : WithHeader(bytes);
    std::ofstream(folder / "fuzz.sav", std::ios::binary | std::ios::trunc) << file;
    using Orlemby::Utilities::SerializationUtility;
    const auto loaded = SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Saved>>("fuzz.sav");
    // Whatever loaded saves and loads again.
    SerializationUtility::SaveToPersistentDataPath("fuzz.sav", loaded);
    static_cast<void>(SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<Saved>>("fuzz.sav"));
    return 0;
}

}  // namespace Fuzz
