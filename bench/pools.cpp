// Get / Return churn of 4,096 items. The same work in every row: hand out 4,096 objects made
// beforehand, write to each, take them all back; nothing is constructed or destroyed in the
// timed loop.
//   Pool/ours       ObjectPool making its items in its own slabs: oldest returned first,
//                   double and foreign returns checked
//   Pool/ours_factory  the same checks and order, items from a unique_ptr factory
//   Pool/free_list  the floor: a plain free list of pointers, no checks, last returned first
//   Pool/fifo_queue a plain ring of pointers, no checks, oldest returned first: what the order
//                   alone costs (reported, no goal)
//   Pool/boost      Boost.Pool's free list over its own blocks
//   Pool/new_delete the allocator, for scale (it also constructs and destroys)

#include <benchmark/benchmark.h>

#include <boost/pool/pool.hpp>

#include <array>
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

template <class GetF, class ReturnF>
void Churn(benchmark::State& state, GetF get, ReturnF give) {
    std::vector<Item*> out(kItems);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) {
            out[i] = get();
            Touch(out[i], i);
        }
        for (Item* item : out) give(item);
    }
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

void Ours(benchmark::State& state) {
    ChurnPool(state, Orlemby::Pools::ObjectPool<Item>::ValueFactory([] { return Item{}; }));
}
BENCHMARK(Ours)->Name("Pool/ours");

void OursFactory(benchmark::State& state) {
    ChurnPool(state, Orlemby::Pools::ObjectPool<Item>::Factory([] { return std::make_unique<Item>(); }));
}
BENCHMARK(OursFactory)->Name("Pool/ours_factory");

void FreeList(benchmark::State& state) {
    std::vector<std::unique_ptr<Item>> made(kItems);
    std::vector<Item*> free;
    free.reserve(kItems);
    for (auto& item : made) free.push_back((item = std::make_unique<Item>()).get());
    Churn(
        state,
        [&] {
            Item* item = free.back();
            free.pop_back();
            return item;
        },
        [&](Item* item) { free.push_back(item); });
}
BENCHMARK(FreeList)->Name("Pool/free_list");

// Grows like a real queue would, so that the row pays for the same checks a pool's queue does.
struct FifoQueue {
    std::vector<Item*> ring;
    size_t head = 0, tail = 0, mask = 0;
    [[gnu::noinline]] void Grow() {
        std::vector<Item*> next(ring.empty() ? 16 : ring.size() * 2);
        for (size_t i = head; i != tail; ++i) next[i - head] = ring[i & mask];
        tail -= head;
        head = 0;
        ring = std::move(next);
        mask = ring.size() - 1;
    }
};

void Fifo(benchmark::State& state) {
    std::vector<std::unique_ptr<Item>> made(kItems);
    FifoQueue queue;
    const auto push = [&](Item* item) {
        if (queue.tail - queue.head == queue.ring.size()) [[unlikely]]
            queue.Grow();
        queue.ring[queue.tail++ & queue.mask] = item;
    };
    for (auto& item : made) push((item = std::make_unique<Item>()).get());
    Churn(
        state,
        [&] {
            if (queue.head == queue.tail) [[unlikely]]
                std::abort();
            return queue.ring[queue.head++ & queue.mask];
        },
        push);
}
BENCHMARK(Fifo)->Name("Pool/fifo_queue");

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
            return std::vector<Bench::Ratio>{
                {"pool/free_list", m.At("Pool/ours") / m.At("Pool/free_list"), 1.5}};
        },
        5, Bench::Order::Shuffled);
}
