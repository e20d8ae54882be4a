// Get / Return churn of 4,096 items. The same work in every row: hand out 4,096 objects made
// beforehand, write to each, take them all back; nothing is constructed or destroyed in the
// timed loop.
//   Pool/ours       ObjectPool making its items in its own slabs: oldest returned first,
//                   double and foreign returns checked
//   Pool/ours_factory  the same checks and order, items from a unique_ptr factory
//   Pool/free_list  the floor: a plain free list of pointers, no checks, last returned first
//   Pool/fifo_queue a plain ring of pointers, oldest returned first, checking only for an empty
//                   queue: what the order alone costs (reported, no goal)
//   Pool/boost      Boost.Pool's free list over its own blocks
//   Pool/new_delete the allocator, for scale (it also constructs and destroys)
//   Pool/in_turns   Pool/ours, Pool/fifo_queue and Pool/free_list timed in turns within each
//                   iteration, so that a busy spell of a shared machine slows all alike; the
//                   goal is read from it

#include <benchmark/benchmark.h>

#include <boost/pool/pool.hpp>

#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "bench/Ratio.h"
#include "toolkit/pools/ObjectPool.h"

namespace {

constexpr int kItems = 4096;

struct Item {
    std::array<float, 12> payload{};
    int id = 0;
};

// A write only: Boost.Pool keeps its free list inside returned blocks.
void Touch(Item* item, int i) {
    item->id = i;
    benchmark::DoNotOptimize(item);
}

// One round: hand out every item, then take them all back.
template <class GetF, class ReturnF>
void Round(std::vector<Item*>& out, GetF& get, ReturnF& give) {
    for (int i = 0; i < kItems; ++i) {
        out[i] = get();
        Touch(out[i], i);
    }
    for (Item* item : out) give(item);
}

template <class GetF, class ReturnF>
void Churn(benchmark::State& state, GetF get, ReturnF give) {
    std::vector<Item*> out(kItems);
    for (auto _ : state) Round(out, get, give);
    state.SetItemsProcessed(state.iterations() * kItems);
}

// The pool is made here, so that its calls go straight to ObjectPool's, as they do for any
// caller holding the pool itself.
template <class Factory>
void ChurnPool(benchmark::State& state, Factory factory) {
    Orlemby::Pools::ObjectPool<Item> pool(std::move(factory), false);
    std::vector<Item*> made(kItems);
    for (auto& item : made) item = pool.Get();
    pool.ReturnAllPooled();
    Churn(
        state, [&] { return pool.Get(); }, [&](Item* item) { pool.Return(item); });
}

Orlemby::Pools::ObjectPool<Item>::ValueFactory MakeItem() {
    return [] { return Item{}; };
}

void Ours(benchmark::State& state) {
    ChurnPool(state, MakeItem());
}
BENCHMARK(Ours)->Name("Pool/ours");

void OursFactory(benchmark::State& state) {
    ChurnPool(state, Orlemby::Pools::ObjectPool<Item>::Factory([] { return std::make_unique<Item>(); }));
}
BENCHMARK(OursFactory)->Name("Pool/ours_factory");

// The floor's items and free list.
struct FreeListOf {
    std::vector<std::unique_ptr<Item>> made;
    std::vector<Item*> free;
    FreeListOf() : made(kItems) {
        free.reserve(kItems);
        for (auto& item : made) free.push_back((item = std::make_unique<Item>()).get());
    }
    Item* Get() {
        Item* item = free.back();
        free.pop_back();
        return item;
    }
    void Return(Item* item) { free.push_back(item); }
};

void FreeList(benchmark::State& state) {
    FreeListOf list;
    Churn(
        state, [&] { return list.Get(); }, [&](Item* item) { list.Return(item); });
}
BENCHMARK(FreeList)->Name("Pool/free_list");

// Room for every item is made up front, as the pool makes it when it makes an item, so that only
// the check any queue needs is left: Get on an empty queue.
struct FifoQueue {
    std::vector<std::unique_ptr<Item>> made;
    std::vector<Item*> ring;
    size_t head = 0, tail = 0, mask = 0;
    FifoQueue() : made(kItems), ring(std::bit_ceil(static_cast<size_t>(kItems) + 1)), mask(ring.size() - 1) {
        for (auto& item : made) Return((item = std::make_unique<Item>()).get());
    }
    Item* Get() {
        if (head == tail) [[unlikely]]
            std::abort();
        return ring[head++ & mask];
    }
    void Return(Item* item) { ring[tail++ & mask] = item; }
};

void Fifo(benchmark::State& state) {
    FifoQueue queue;
    Churn(
        state, [&] { return queue.Get(); }, [&](Item* item) { queue.Return(item); });
}
BENCHMARK(Fifo)->Name("Pool/fifo_queue");

// Pool/ours, Pool/fifo_queue and Pool/free_list, kTurnRounds rounds each between readings of
// the clock. The counters are the ratios of their times in a repetition.
constexpr int kTurnRounds = 4;

void InTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Orlemby::Pools::ObjectPool<Item> pool(MakeItem(), false);
    for (int i = 0; i < kItems; ++i) pool.Get();
    pool.ReturnAllPooled();
    FifoQueue queue;
    FreeListOf list;
    auto poolGet = [&] { return pool.Get(); };
    auto poolGive = [&](Item* item) { pool.Return(item); };
    auto queueGet = [&] { return queue.Get(); };
    auto queueGive = [&](Item* item) { queue.Return(item); };
    auto listGet = [&] { return list.Get(); };
    auto listGive = [&](Item* item) { list.Return(item); };
    std::vector<Item*> out(kItems);
    Clock::duration ours{}, fifo{}, floor{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        for (int r = 0; r < kTurnRounds; ++r) Round(out, poolGet, poolGive);
        const Clock::time_point t1 = Clock::now();
        for (int r = 0; r < kTurnRounds; ++r) Round(out, queueGet, queueGive);
        const Clock::time_point t2 = Clock::now();
        for (int r = 0; r < kTurnRounds; ++r) Round(out, listGet, listGive);
        const Clock::time_point t3 = Clock::now();
        ours += t1 - t0;
        fifo += t2 - t1;
        floor += t3 - t2;
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    state.counters["ours_over_free_list"] = seconds(ours) / seconds(floor);
    state.counters["fifo_over_free_list"] = seconds(fifo) / seconds(floor);
}
BENCHMARK(InTurns)->Name("Pool/in_turns");

void BoostPool(benchmark::State& state) {
    boost::pool<> pool(sizeof(Item));
    std::vector<Item*> made(kItems);
    for (auto& item : made) item = new (pool.malloc()) Item();
    for (Item* item : made) pool.free(item);
    Churn(
        state, [&] { return static_cast<Item*>(pool.malloc()); }, [&](Item* item) { pool.free(item); });
}
BENCHMARK(BoostPool)->Name("Pool/boost");

void NewDelete(benchmark::State& state) {
    Churn(
        state, [] { return new Item(); }, [](Item* item) { delete item; });
}
BENCHMARK(NewDelete)->Name("Pool/new_delete");

}  // namespace

int main(int argc, char** argv) {
    // Shuffled: on a shared machine a busy spell then slows every row a little, not one of the pair.
    return Bench::RunWithRatios(
        argc, argv,
        [](const Bench::Medians& m) {
            if (m.Has("Pool/ours") && m.Has("Pool/free_list"))
                std::printf("pool/free_list from the separate rows (reported, no goal): %.3f\n",
                            m.At("Pool/ours") / m.At("Pool/free_list"));
            if (m.Has("Pool/in_turns"))
                std::printf(
                    "pool/fifo_queue over free_list, in turns (what the order alone costs, no goal): %.3f\n",
                    m.Counter("Pool/in_turns", "fifo_over_free_list"));
            return std::vector<Bench::Ratio>{
                {"pool/free_list", m.Counter("Pool/in_turns", "ours_over_free_list"), 1.5}};
        },
        5, Bench::Order::Shuffled);
}
