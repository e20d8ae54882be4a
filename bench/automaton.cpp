// Ticks of a four-state guarded automaton with a bounded history, against a hand-written switch
// over the same states, guards and history. Both run the same state work through the same
// tick counter, so the difference is the machine's own cost. BM_InTurns runs the automaton and
// the erased-guard switch in turns and gives the goal; the separate rows are reported beside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/Ratio.h"
#include "toolkit/pushdown_automaton/AutomatonBuilder.h"

using namespace Orlemby::PushdownAutomaton;

namespace {

struct Counters {
    uint64_t ticks = 0;
    uint64_t entries = 0;
    uint64_t exits = 0;
};

class Work final : public IState {
public:
    explicit Work(Counters& c) : _c(c) {}
    void OnEntry() override { ++_c.entries; }
    void OnExit() override { ++_c.exits; }
    void OnTick() override { ++_c.ticks; }

private:
    Counters& _c;
};

constexpr int kHistory = 8;

// A -> B -> C -> D by targets, C and D return to their previous state, and any state but A
// falls back to A now and then. Two guard sets over the tick count n: a periodic one, which a
// branch predictor learns, and one reading recorded random input, as game input would be.
struct Periodic {
    static bool AToB(uint64_t n) { return n % 3 == 0; }
    static bool BToC(uint64_t n) { return n % 2 == 0; }
    static bool CToD(uint64_t n) { return n % 5 == 0; }
    static bool CBack(uint64_t n) { return n % 7 == 0; }
    static bool DBack(uint64_t n) { return n % 2 == 1; }
    static bool ToA(uint64_t n) { return n % 11 == 0; }
};

const std::array<uint32_t, 4096>& Inputs() {
    static const std::array<uint32_t, 4096> inputs = [] {
        std::array<uint32_t, 4096> words{};
        std::mt19937 random(12345);
        for (auto& w : words) w = random();
        return words;
    }();
    return inputs;
}

struct RandomInput {
    static uint32_t Word(uint64_t n) { return Inputs()[n & 4095]; }
    static bool AToB(uint64_t n) { return (Word(n) & 0x3) == 0; }
    static bool BToC(uint64_t n) { return (Word(n) & 0x4) != 0; }
    static bool CToD(uint64_t n) { return (Word(n) & 0x18) == 0; }
    static bool CBack(uint64_t n) { return (Word(n) & 0x60) == 0; }
    static bool DBack(uint64_t n) { return (Word(n) & 0x80) != 0; }
    static bool ToA(uint64_t n) { return (Word(n) & 0x700) == 0; }
};

// The four-state machine over states A, B, C, D with G's guards over the tick count n.
template <class G>
std::unique_ptr<Automaton> MakeAutomaton(std::array<IState*, 4> s, const uint64_t& n) {
    AutomatonBuilder builder;
    builder.From(*s[0]).To(*s[1], [&n] { return G::AToB(n); });
    builder.From(*s[1]).To(*s[2], [&n] { return G::BToC(n); });
    builder.From(*s[2]).To(*s[3], [&n] { return G::CToD(n); }).ToPrevious([&n] { return G::CBack(n); });
    builder.From(*s[3]).ToPrevious([&n] { return G::DBack(n); });
    builder.FromAny(*s[0]).To(*s[0], [&n] { return G::ToA(n); });
    return builder.Build(s[0], kHistory);
}

template <class G>
void BM_Automaton(benchmark::State& state) {
    Counters counters;
    Work a(counters), b(counters), c(counters), d(counters);
    auto automaton = MakeAutomaton<G>({&a, &b, &c, &d}, counters.ticks);
    for (auto _ : state) {
        automaton->Tick();
        benchmark::DoNotOptimize(counters.ticks);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["transitions"] = static_cast<double>(counters.entries);
}

// The same machine written by hand.
template <class G>
class SwitchMachine {
public:
    // Drives the same state objects through their interface, as the automaton does.
    SwitchMachine(std::array<IState*, 4> states, Counters& c, G guards = {})
        : _states(states), _c(c), _g(std::move(guards)) {}

    // Inlined where it is ticked, as the automaton's Tick is.
    [[gnu::always_inline]] void Tick() {
        const uint64_t n = _c.ticks;
        int next = -1;
        switch (_current) {
            case kA:
                if (_g.AToB(n)) next = Push(kB);
                break;
            case kB:
                if (_g.BToC(n))
                    next = Push(kC);
                else if (_g.ToA(n))
                    next = Push(kA);
                break;
            case kC:
                if (_g.CToD(n))
                    next = Push(kD);
                else if (_g.CBack(n) && _count > 0)
                    next = Pop();
                else if (_g.ToA(n))
                    next = Push(kA);
                break;
            case kD:
                if (_g.DBack(n) && _count > 0)
                    next = Pop();
                else if (_g.ToA(n))
                    next = Push(kA);
                break;
        }
        if (next >= 0) {
            _states[_current]->OnExit();
            _current = next;
            _states[_current]->OnEntry();
        }
        _states[_current]->OnTick();
    }

private:
    enum { kA, kB, kC, kD };
    int Push(int target) {
        _history[_top] = _current;
        _top = (_top + 1) % kHistory;
        if (_count < kHistory) ++_count;
        return target;
    }
    int Pop() {
        _top = (_top + kHistory - 1) % kHistory;
        --_count;
        return _history[_top];
    }

    std::array<IState*, 4> _states;
    Counters& _c;
    G _g;
    int _current = kA;
    std::array<int, kHistory> _history{};
    int _top = 0;
    int _count = 0;
};

// G's guards behind the same type-erased callables the automaton keeps, so that a peer built on
// them differs from the automaton in the machine alone.
template <class G>
class ErasedGuards {
public:
    explicit ErasedGuards(const uint64_t& n)
        : _f{[&n] { return G::AToB(n); },  [&n] { return G::BToC(n); },  [&n] { return G::CToD(n); },
             [&n] { return G::CBack(n); }, [&n] { return G::DBack(n); }, [&n] { return G::ToA(n); }} {}
    bool AToB(uint64_t) const { return _f[0](); }
    bool BToC(uint64_t) const { return _f[1](); }
    bool CToD(uint64_t) const { return _f[2](); }
    bool CBack(uint64_t) const { return _f[3](); }
    bool DBack(uint64_t) const { return _f[4](); }
    bool ToA(uint64_t) const { return _f[5](); }

private:
    std::array<Condition, 6> _f;
};

template <class G, bool Erase>
void BM_HandWrittenSwitch(benchmark::State& state) {
    Counters counters;
    Work a(counters), b(counters), c(counters), d(counters);
    std::array<IState*, 4> states{&a, &b, &c, &d};
    benchmark::DoNotOptimize(states.data());  // no devirtualising behind the machine's back
    using Guards = std::conditional_t<Erase, ErasedGuards<G>, G>;
    SwitchMachine<Guards> machine(states, counters, [&] {
        if constexpr (Erase)
            return Guards(counters.ticks);
        else
            return Guards{};
    }());
    for (auto _ : state) {
        machine.Tick();
        benchmark::DoNotOptimize(counters.ticks);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["transitions"] = static_cast<double>(counters.entries);
}

// The automaton and the erased-guard switch in turns, each over its own states and counters,
// kBlock ticks at a time between two readings of the clock, so that a busy spell of a shared
// machine slows both alike. The counter automaton_over_switch is the ratio of their times in a
// repetition; the goal is the median of it.
constexpr int kBlock = 4096;

template <class G>
void BM_InTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Counters ours;
    Work a(ours), b(ours), c(ours), d(ours);
    auto automaton = MakeAutomaton<G>({&a, &b, &c, &d}, ours.ticks);

    Counters theirs;
    Work sa(theirs), sb(theirs), sc(theirs), sd(theirs);
    std::array<IState*, 4> states{&sa, &sb, &sc, &sd};
    benchmark::DoNotOptimize(states.data());
    SwitchMachine<ErasedGuards<G>> machine(states, theirs, ErasedGuards<G>(theirs.ticks));

    Clock::duration automatonTime{}, switchTime{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            automaton->Tick();
            benchmark::DoNotOptimize(ours.ticks);
        }
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            machine.Tick();
            benchmark::DoNotOptimize(theirs.ticks);
        }
        const Clock::time_point t2 = Clock::now();
        automatonTime += t1 - t0;
        switchTime += t2 - t1;
    }
    state.counters["automaton_over_switch"] = std::chrono::duration<double>(automatonTime).count() /
                                              std::chrono::duration<double>(switchTime).count();
}

}  // namespace

// Inline guards: the switch as one would write it. Erased guards: the same callables as the
// automaton's, so the gap between the two is the machine's own cost.
BENCHMARK(BM_Automaton<Periodic>);
BENCHMARK(BM_HandWrittenSwitch<Periodic, false>)->Name("BM_HandWrittenSwitch<Periodic>/InlineGuards");
BENCHMARK(BM_HandWrittenSwitch<Periodic, true>)->Name("BM_HandWrittenSwitch<Periodic>/ErasedGuards");
BENCHMARK(BM_Automaton<RandomInput>);
BENCHMARK(BM_HandWrittenSwitch<RandomInput, false>)->Name("BM_HandWrittenSwitch<RandomInput>/InlineGuards");
BENCHMARK(BM_HandWrittenSwitch<RandomInput, true>)->Name("BM_HandWrittenSwitch<RandomInput>/ErasedGuards");
BENCHMARK(BM_InTurns<Periodic>);
BENCHMARK(BM_InTurns<RandomInput>);
// The goal is against the erased-guard switch, for the worse of the two guard sets, timed in
// turns; the same from the separate rows, and the inline-guard switch, are reported beside it.
int main(int argc, char** argv) {
    return Bench::RunWithRatios(
        argc, argv,
        [](const Bench::Medians& m) {
            double inTurns = 0, erased = 0, inlined = 0;
            for (const char* g : {"Periodic", "RandomInput"}) {
                const std::string set = g;
                inTurns = std::max(inTurns, m.Counter("BM_InTurns<" + set + ">", "automaton_over_switch"));
                const double automaton = m.At("BM_Automaton<" + set + ">");
                erased = std::max(erased, automaton / m.At("BM_HandWrittenSwitch<" + set + ">/ErasedGuards"));
                inlined =
                    std::max(inlined, automaton / m.At("BM_HandWrittenSwitch<" + set + ">/InlineGuards"));
            }
            std::printf("automaton/erased_switch from the separate rows (reported, no goal): %.3f\n", erased);
            std::printf("automaton/inline_switch (reported, no goal): %.3f\n", inlined);
            return std::vector<Bench::Ratio>{{"automaton/erased_switch", inTurns, 1.5}};
        },
        5, Bench::Order::Shuffled);
}
