// Get / Return churn of 4,096 items: an ObjectPool against plain new / delete and Boost.Pool,
// each handing out and taking back the same number of objects per iteration.

#include <benchmark/benchmark.h>

#include <boost/pool/pool.hpp>

#include <array>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/pools/ObjectPool.h"

namespace {

constexpr int kItems = 4096;

struct Item {
    std::array<float, 12> payload{};
    int id = 0;
};

void Touch(Item* item) {
    item->id += 1;
    benchmark::DoNotOptimize(item);
}

void BM_ObjectPool(benchmark::State& state) {
    Orlemby::Pools::ObjectPool<Item> pool([] { return std::make_unique<Item>(); }, false);
    std::vector<Item*> out(kItems);
    for (auto& slot : out) slot = pool.Get();
    pool.ReturnAllPooled();
    for (auto _ : state) {
        for (auto& slot : out) {
            slot = pool.Get();
            Touch(slot);
        }
        for (Item* item : out) pool.Return(item);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_NewDelete(benchmark::State& state) {
    std::vector<Item*> out(kItems);
    for (auto _ : state) {
        for (auto& slot : out) {
            slot = new Item();
            Touch(slot);
        }
        for (Item* item : out) delete item;
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_BoostPool(benchmark::State& state) {
    boost::pool<> pool(sizeof(Item));
    std::vector<Item*> out(kItems);
    for (auto _ : state) {
        for (auto& slot : out) {
            slot = new (pool.malloc()) Item();
            Touch(slot);
        }
        for (Item* item : out) {
            item->~Item();
            pool.free(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

}  // namespace

BENCHMARK(BM_ObjectPool);
BENCHMARK(BM_NewDelete);
BENCHMARK(BM_BoostPool);
BENCHMARK_MAIN();
