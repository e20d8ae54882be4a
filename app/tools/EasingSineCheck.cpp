// Holds the batch call of the sine curves to their one-by-one values over every float from +0
// to 1 (1,065,353,217 values per curve), on both of its paths (this processor's widest loops
// and the ones every processor runs):
//     tallgrass_easing_sine_check [threads]
// It prints one line per curve and path and exits 1 if any value differs in a single bit. It
// takes some tens of seconds on a few cores, so it is run by hand (after a change to those
// loops, or on a new C library), not with the tests.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/utilities/EasingUtility.h"

namespace {

using Orlemby::Utilities::Ease;
using Orlemby::Utilities::EasingUtility;

constexpr uint32_t One = 0x3f800000u;  // the bits of 1.0f; +0 to 1 are the patterns 0 to this
constexpr uint32_t Block = 1u << 16;

struct Result {
    uint64_t checked = 0;
    uint64_t differing = 0;
    uint32_t firstBits = 0;  // the first differing value's bits
};

Result Check(Ease ease, bool portable, unsigned threads) {
    const EasingUtility::Function curve = EasingUtility::Get(ease);
    std::atomic<uint32_t> next{0};
    std::mutex lock;
    Result total;
    total.firstBits = UINT32_MAX;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            std::vector<float> in(Block), out(Block);
            Result mine;
            mine.firstBits = UINT32_MAX;
            for (uint32_t first; (first = next.fetch_add(Block)) <= One;) {
                const uint32_t n = std::min<uint32_t>(Block, One - first + 1);
                for (uint32_t i = 0; i < n; ++i) in[i] = std::bit_cast<float>(first + i);
                const std::span<const float> values(in.data(), n);
                const std::span<float> results(out.data(), n);
                if (portable)
                    Orlemby::Utilities::EasingDetail::EvaluatePortable(ease, 0.0f, 1.0f, values, results);
                else
                    EasingUtility::Evaluate(ease, 0.0f, 1.0f, values, results);
                for (uint32_t i = 0; i < n; ++i)
                    if (std::bit_cast<uint32_t>(out[i]) !=
                        std::bit_cast<uint32_t>(curve(0.0f, 1.0f, in[i]))) {
                        ++mine.differing;
                        mine.firstBits = std::min(mine.firstBits, first + i);
                    }
                mine.checked += n;
            }
            const std::lock_guard guard(lock);
            total.checked += mine.checked;
            total.differing += mine.differing;
            total.firstBits = std::min(total.firstBits, mine.firstBits);
        });
    for (auto& worker : workers) worker.join();
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (argc > 1) threads = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));
    struct Curve {
        Ease ease;
        const char* name;
    };
    bool allSame = true;
    for (const Curve c : {Curve{Ease::EaseInSine, "EaseInSine"}, Curve{Ease::EaseOutSine, "EaseOutSine"},
                          Curve{Ease::EaseInOutSine, "EaseInOutSine"}}) {
        for (const bool portable : {false, true}) {
            const Result r = Check(c.ease, portable, threads);
            std::printf("%-14s %-9s %llu values, %llu differ", c.name, portable ? "portable" : "widest",
                        static_cast<unsigned long long>(r.checked),
                        static_cast<unsigned long long>(r.differing));
            if (r.differing)
                std::printf(" (the first at %.9g)", static_cast<double>(std::bit_cast<float>(r.firstBits)));
            std::printf("\n");
            allSame = allSame && r.differing == 0 && r.checked == uint64_t{One} + 1;
        }
    }
    return allSame ? 0 : 1;
}
