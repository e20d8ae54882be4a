#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace {

// Every input in tests/fuzz/corpus/<target>/, the seeds and each input that ever found a
// fault, goes through its target once more: a fault that comes back fails here.
class CorpusReplay : public ::testing::TestWithParam<Fuzz::Target> {};

TEST_P(CorpusReplay, EveryInputLoadsOrIsRefused) {
    const std::filesystem::path folder = std::filesystem::path(TALLGRASS_FUZZ_CORPUS) / GetParam().name;
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << folder;
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            << input.filename();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(Fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
