#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/pushdown_automaton/AutomatonBuilder.h"
#include "toolkit/pushdown_automaton/DropOutStack.h"
#include "toolkit/pushdown_automaton/UnlimitedStack.h"

using namespace Orlemby::PushdownAutomaton;

namespace {

using Journal = std::vector<std::string>;

class Recorder final : public IState {
public:
    Recorder(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}
    void OnEntry() override { _journal.push_back(_name + ".entry"); }
    void OnExit() override { _journal.push_back(_name + ".exit"); }
    void OnTick() override { _journal.push_back(_name + ".tick"); }

private:
    std::string _name;
    Journal& _journal;
};

constexpr auto Yes = [] { return true; };
constexpr auto No = [] { return false; };

class PushdownAutomatonTest : public ::testing::Test {
protected:
    Journal journal;
    Recorder a{"A", journal}, b{"B", journal}, c{"C", journal}, d{"D", journal}, e{"E", journal};
    AutomatonBuilder builder;
};

TEST_F(PushdownAutomatonTest, CollectionsAreTriedInCreationOrderWhetherFromOrFromAny) {
    {
        AutomatonBuilder first;
        first.From(a).To(b, Yes);
        first.FromAny().To(c, Yes);
        auto automaton = first.Build(&a);
        automaton->Tick();
        EXPECT_EQ(automaton->CurrentState(), &b);
    }
    {
        AutomatonBuilder first;
        first.FromAny().To(c, Yes);
        first.From(a).To(b, Yes);
        auto automaton = first.Build(&a);
        automaton->Tick();
        EXPECT_EQ(automaton->CurrentState(), &c);
    }
}

TEST_F(PushdownAutomatonTest, FromAnyCoversKnownStatesAndTargetsButNotExclusionsOrTheBareInitialState) {
    bool guard = true;
    builder.FromAny(a).To(b, [&] { return guard; });
    builder.From(c).To(d, No);
    auto automaton = builder.Build(&a);

    automaton->Tick();  // A is excluded
    EXPECT_EQ(automaton->CurrentState(), &a);

    // B is a target, so it is known: it is left and re-entered on every tick, and pushed each time.
    AutomatonBuilder fromB;
    fromB.FromAny(a).To(b, [&] { return guard; });
    auto loop = fromB.Build(&b);
    journal.clear();
    loop->Tick();
    loop->Tick();
    EXPECT_EQ(journal, (Journal{"B.exit", "B.entry", "B.tick", "B.exit", "B.entry", "B.tick"}));
    IState* previous = nullptr;
    ASSERT_TRUE(loop->TryGetPreviousState(previous));
    EXPECT_EQ(previous, &b);

    // D is named only as a target of a collection that holds a transition, C as a source.
    for (IState* start : {static_cast<IState*>(&c), static_cast<IState*>(&d)}) {
        auto other = builder.Build(start);
        other->Tick();
        EXPECT_EQ(other->CurrentState(), &b);
    }

    // E is named nowhere: not covered, it never leaves.
    auto bare = builder.Build(&e);
    bare->Tick();
    EXPECT_EQ(bare->CurrentState(), &e);
}

TEST_F(PushdownAutomatonTest, CollectionWithoutTransitionsContributesNoState) {
    builder.From(e);  // opened but never filled
    builder.FromAny().To(b, Yes);
    auto automaton = builder.Build(&e);
    automaton->Tick();
    EXPECT_EQ(automaton->CurrentState(), &e);
}

TEST_F(PushdownAutomatonTest, ReturnsWalkDownTheHistoryAndSkipWhenItIsEmpty) {
    int step = 0;
    builder.From(a).To(b, [&] { return step == 0; });
    builder.From(b).To(c, [&] { return step == 1; });
    builder.FromAny().ToPrevious([&] { return step >= 2; }).To("fallback", e, [&] { return step >= 2; });
    auto automaton = builder.Build(&a);

    automaton->Tick();
    step = 1;
    automaton->Tick();
    ASSERT_EQ(automaton->CurrentState(), &c);
    step = 2;
    automaton->Tick();
    EXPECT_EQ(automaton->CurrentState(), &b);
    automaton->Tick();
    EXPECT_EQ(automaton->CurrentState(), &a);
    IState* previous = &e;
    EXPECT_FALSE(automaton->TryGetPreviousState(previous));
    EXPECT_EQ(previous, nullptr);
    automaton->Tick();  // history empty: the return is skipped, the next transition taken
    EXPECT_EQ(automaton->CurrentState(), &e);
    ASSERT_TRUE(automaton->TryGetPreviousState(previous));
    EXPECT_EQ(previous, &a);
}

TEST_F(PushdownAutomatonTest, BoundedHistoryForgetsTheOldestAndZeroCapacityRemembersNothing) {
    int step = 0;
    builder.From(a).To(b, [&] { return step == 0; });
    builder.From(b).To(c, [&] { return step == 0; });
    builder.From(c).To(d, [&] { return step == 0; });
    builder.FromAny().ToPrevious([&] { return step == 1; });

    auto two = builder.Build(&a, 2);
    for (int i = 0; i < 3; ++i) two->Tick();
    ASSERT_EQ(two->CurrentState(), &d);
    step = 1;
    std::vector<IState*> walk;
    for (int i = 0; i < 4; ++i) {
        two->Tick();
        walk.push_back(two->CurrentState());
    }
    EXPECT_EQ(walk, (std::vector<IState*>{&c, &b, &b, &b}));

    for (int capacity : {0, -3}) {
        step = 0;
        auto none = builder.Build(&a, capacity);
        none->Tick();
        EXPECT_EQ(none->CurrentState(), &b);
        step = 1;
        none->Tick();
        EXPECT_EQ(none->CurrentState(), &b) << "capacity " << capacity;
    }
}

TEST_F(PushdownAutomatonTest, TransitionRunsHooksAndEventsInOrderThenTicksOnce) {
    builder.From(a).To(b, Yes);
    auto automaton = builder.Build(&a);
    automaton->OnTransitioning().Add([&] {
        journal.push_back(std::string("transitioning:") + (automaton->CurrentState() == &a ? "A" : "?"));
    });
    automaton->OnTransitioned().Add([&] {
        journal.push_back(std::string("transitioned:") + (automaton->CurrentState() == &b ? "B" : "?"));
    });
    automaton->Tick();
    automaton->Tick();  // B has no transitions: only its tick
    EXPECT_EQ(journal,
              (Journal{"A.exit", "transitioning:A", "transitioned:B", "B.entry", "B.tick", "B.tick"}));
}

TEST_F(PushdownAutomatonTest, GuardsRunInOrderStopAtTheFirstFailureAndNullCountsAsSatisfied) {
    std::vector<int> calls;
    builder.From(a).To(
        b, [&] { return calls.push_back(1), true; }, [&] { return calls.push_back(2), false; },
        [&] { return calls.push_back(3), true; });
    builder.From(a).To(c, nullptr);
    auto automaton = builder.Build(&a);
    automaton->Tick();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(automaton->CurrentState(), &c);

    EXPECT_TRUE(Transition(nullptr, Yes).IsValid());
    EXPECT_FALSE(Transition(nullptr, No).IsValid());
}

// The first transitions of a state are tried one by one and the rest in a loop; guard lists
// with one set guard among empty ones are called directly. Every position must keep the order,
// the stop at the first failure and the return that is skipped on an empty history.
TEST_F(PushdownAutomatonTest, LongTransitionListsKeepTheirOrderAtEveryPosition) {
    struct Case {
        int taken;  // the guard that holds (1, a return, holds always)
        std::vector<int> calls;
        IState* state;
    };
    const std::vector<Case> cases{
        {0, {0}, &b},       {1, {0, 1, 2, 3, 4}, &b},  // the return is skipped: no history
        {2, {0, 1, 2}, &c}, {3, {0, 1, 2, 3, 30}, &d}, {4, {0, 1, 2, 3, 4}, &e}, {5, {0, 1, 2, 3, 4}, &b}};
    for (const Case& t : cases) {
        std::vector<int> calls;
        auto guard = [&calls](int id, bool holds) {
            return [&calls, id, holds] { return calls.push_back(id), holds; };
        };
        AutomatonBuilder machine;
        machine.From(a)
            .To(b, guard(0, t.taken == 0))
            .ToPrevious(guard(1, true))
            .To(c, nullptr, guard(2, t.taken == 2), nullptr)
            .To(d, guard(3, t.taken == 3), guard(30, true))
            .To(e, guard(4, t.taken == 4))
            .To(b, nullptr);  // always holds
        auto automaton = machine.Build(&a);
        automaton->Tick();
        EXPECT_EQ(calls, t.calls) << t.taken;
        EXPECT_EQ(automaton->CurrentState(), t.state) << t.taken;
        IState* previous = nullptr;
        EXPECT_TRUE(automaton->TryGetPreviousState(previous));
        EXPECT_EQ(previous, &a);
    }
}

// The automaton keeps the transitions of the first states it meets and remembers, on each step
// taken, where its target's are; states beyond those kept are looked up each time. Going round
// a ring of more states than are kept, twice, each state must still leave by its own transitions,
// whether it was reached along a remembered step, a fresh one or a return.
TEST(PushdownAutomatonRingTest, ManyStatesReachedAgainLeaveByTheirOwnTransitions) {
    constexpr int kStates = 24;
    Journal journal;
    std::vector<std::unique_ptr<Recorder>> states;
    for (int i = 0; i < kStates; ++i)
        states.push_back(std::make_unique<Recorder>(std::to_string(i), journal));
    int tick = 0;
    AutomatonBuilder builder;
    for (int i = 0; i < kStates; ++i) {
        // Every state but the last goes on to the next; every fifth tick, a state goes back first.
        auto& from = builder.From(*states[i]);
        from.ToPrevious([&tick] { return tick % 5 == 4; });
        from.To(*states[(i + 1) % kStates], [] { return true; });
    }
    auto automaton = builder.Build(states[0].get());
    std::vector<IState*> visited;
    for (tick = 0; tick < 4 * kStates; ++tick) {
        automaton->Tick();
        visited.push_back(automaton->CurrentState());
    }
    // The expected walk, from the rule alone: forward by one, back to the previous every fifth.
    std::vector<IState*> expected;
    std::vector<int> history;
    int at = 0;
    for (int t = 0; t < 4 * kStates; ++t) {
        if (t % 5 == 4 && !history.empty()) {
            at = history.back();
            history.pop_back();
        } else {
            history.push_back(at);
            at = (at + 1) % kStates;
        }
        expected.push_back(states[at].get());
    }
    EXPECT_EQ(visited, expected);
}

// A transition and a table of the caller's own, which the automaton knows only through their
// interfaces; the transition writes each question it is asked into the journal.
class ForeignTransition final : public ITransition {
public:
    ForeignTransition(std::string name, Journal& journal, bool valid, bool hasTarget, IState* target)
        : _name(std::move(name)), _journal(journal), _valid(valid), _hasTarget(hasTarget), _target(target) {}
    bool IsValid() const override {
        _journal.push_back(_name + ".valid");
        return _valid;
    }
    bool TryGetTarget(IState*& result) const override {
        _journal.push_back(_name + ".target");
        result = _hasTarget ? _target : nullptr;
        return _hasTarget;
    }

private:
    std::string _name;
    Journal& _journal;
    bool _valid, _hasTarget;
    IState* _target;
};

class ForeignTable final : public ITransitionTable {
public:
    void Add(const IState* source, std::shared_ptr<ITransition> transition) {
        _lists[source].push_back(std::move(transition));
    }
    bool TryGetTransitions(const IState* source, TransitionList& transitions) const override {
        const auto it = _lists.find(source);
        transitions = it == _lists.end() ? TransitionList{} : TransitionList(it->second);
        return it != _lists.end();
    }

private:
    std::map<const IState*, std::vector<std::shared_ptr<ITransition>>> _lists;
};

// Foreign transitions mixed with the toolkit's own: an invalid one is not asked for its target,
// one that names no state never moves, a return is skipped on an empty history, and the list
// goes on past them, beyond its first steps too.
TEST_F(PushdownAutomatonTest, ForeignTransitionsAreAskedThroughTheirInterface) {
    auto table = std::make_shared<ForeignTable>();
    auto foreign = [&](const char* name, bool valid, bool hasTarget, IState* target) {
        return std::make_shared<ForeignTransition>(name, journal, valid, hasTarget, target);
    };
    table->Add(&a, foreign("ahead", true, true, &b));
    table->Add(&b, foreign("invalid", false, true, &d));
    table->Add(&b, foreign("nowhere", true, true, nullptr));
    table->Add(&b, foreign("back", true, false, nullptr));
    table->Add(&b, std::make_shared<Transition>(c, Yes));
    table->Add(&c, foreign("home", true, false, nullptr));

    Automaton fromA(&a, table, std::make_shared<DropOutStack>(4));
    fromA.Tick();
    fromA.Tick();
    EXPECT_EQ(journal, (Journal{"ahead.valid", "ahead.target", "A.exit", "B.entry", "B.tick",  //
                                "invalid.valid", "nowhere.valid", "nowhere.target", "back.valid",
                                "back.target", "B.exit", "A.entry", "A.tick"}));

    journal.clear();
    Automaton fromB(&b, table, std::make_shared<UnlimitedStack>());
    fromB.Tick();  // the return finds no history: on to the fourth transition
    fromB.Tick();
    EXPECT_EQ(journal, (Journal{"invalid.valid", "nowhere.valid", "nowhere.target", "back.valid",
                                "back.target", "B.exit", "C.entry", "C.tick",  //
                                "home.valid", "home.target", "C.exit", "B.entry", "B.tick"}));
    IState* previous = &e;
    EXPECT_FALSE(fromB.TryGetPreviousState(previous));
}

// The automaton against a plain one written here: a list of transitions per state tried in
// order, guards called in order up to the first that fails, a return skipped on an empty
// history, the history a plain vector that drops its oldest entry when full. A seeded random
// machine of more states than the automaton keeps (so kept states with a copy of the tick of
// their own, kept ones sharing the last copy, and ones compiled each time), lists of 0 to 6
// transitions (the steps tried one by one and the rest in a loop), one to three guards some of
// them empty, returns and foreign transitions, with guards that hold at random per tick; both
// must call the same guards and hooks in the same order, tick by tick.
class PushdownAutomatonReferenceTest : public ::testing::TestWithParam<int> {
protected:
    static constexpr int kStates = 22;
    static constexpr int kTicks = 20000;

    // Whether guard g holds at tick n (one in two), the same for both machines.
    static bool Holds(uint64_t n, int g) {
        uint64_t x = (n << 16 | static_cast<uint64_t>(g)) * 0x9e3779b97f4a7c15ull;
        x ^= x >> 29;
        x *= 0xbf58476d1ce4e5b9ull;
        return ((x ^ (x >> 32)) & 1) == 0;
    }

    struct Plan {
        int target = -1;          // -1: a return to the previous state
        std::vector<int> guards;  // their ids, -1 for an empty guard
        bool foreign = false;     // asked through ITransition: guards[0] is its validity
    };

    // A foreign transition whose validity is a guard of the table above.
    class Foreign final : public ITransition {
    public:
        Foreign(Condition valid, IState* target) : _valid(std::move(valid)), _target(target) {}
        bool IsValid() const override { return _valid(); }
        bool TryGetTarget(IState*& result) const override {
            result = _target;
            return _target != nullptr;
        }

    private:
        Condition _valid;
        IState* _target;
    };

    std::vector<std::vector<Plan>> MakePlans(std::mt19937& random) const {
        std::vector<std::vector<Plan>> plans(kStates);
        int nextGuard = 0;
        for (int s = 0; s < kStates; ++s) {
            // 1 to 6 transitions; the last state has none.
            const int count = s == kStates - 1 ? 0 : 1 + (s + 3) % 6;
            for (int t = 0; t < count; ++t) {
                Plan plan;
                // Returns one in four, foreign transitions one in ten; the targets mostly a
                // few states on (the last transition always the next one), so that the walk goes
                // round them all.
                const unsigned kind = random() % 20;
                plan.foreign = kind < 2;
                const bool last = t == count - 1;
                plan.target = !last && (kind == 1 || kind >= 15) ? -1
                              : last || kind < 12
                                  ? static_cast<int>((s + 1 + (last ? 0 : random() % 3)) % kStates)
                                  : static_cast<int>(random() % kStates);
                const int guards = plan.foreign ? 1 : 1 + static_cast<int>(random() % 3);
                // Empty guards anywhere in a list of two or three, but one set at least.
                for (int g = 0; g < guards; ++g)
                    plan.guards.push_back(guards > 1 && random() % 4 == 0 ? -1 : nextGuard++);
                if (*std::max_element(plan.guards.begin(), plan.guards.end()) < 0)
                    plan.guards.back() = nextGuard++;
                plans[s].push_back(plan);
            }
        }
        return plans;
    }
};

TEST_P(PushdownAutomatonReferenceTest, TicksAsAPlainAutomatonDoes) {
    const int capacity = GetParam();  // -1: an unlimited history
    std::mt19937 random(static_cast<unsigned>(1234 + capacity));
    const std::vector<std::vector<Plan>> plans = MakePlans(random);

    Journal journal;
    std::vector<std::unique_ptr<Recorder>> states;
    for (int i = 0; i < kStates; ++i)
        states.push_back(std::make_unique<Recorder>(std::to_string(i), journal));
    uint64_t tick = 0;
    auto guard = [&](int g) -> Condition {
        if (g < 0) return {};
        return [&journal, &tick, g] { return journal.push_back("g" + std::to_string(g)), Holds(tick, g); };
    };
    auto table = std::make_shared<ForeignTable>();
    for (int s = 0; s < kStates; ++s) {
        for (const Plan& p : plans[s]) {
            IState* target = p.target < 0 ? nullptr : states[p.target].get();
            std::shared_ptr<ITransition> made;
            const auto& g = p.guards;
            if (p.foreign)
                made = std::make_shared<Foreign>(guard(g[0]), target);
            else if (target)
                made = g.size() == 1 ? std::make_shared<Transition>(*target, guard(g[0]))
                       : g.size() == 2
                           ? std::make_shared<Transition>(*target, guard(g[0]), guard(g[1]))
                           : std::make_shared<Transition>(*target, guard(g[0]), guard(g[1]), guard(g[2]));
            else
                made = g.size() == 1   ? std::make_shared<Transition>(guard(g[0]))
                       : g.size() == 2 ? std::make_shared<Transition>(guard(g[0]), guard(g[1]))
                                       : std::make_shared<Transition>(guard(g[0]), guard(g[1]), guard(g[2]));
            table->Add(states[s].get(), made);
        }
    }
    std::shared_ptr<IStateStack> stack;
    if (capacity < 0)
        stack = std::make_shared<UnlimitedStack>();
    else
        stack = std::make_shared<DropOutStack>(capacity);
    Automaton automaton(states[0].get(), table, stack);
    automaton.OnTransitioning().Add([&] { journal.push_back("transitioning"); });
    automaton.OnTransitioned().Add([&] { journal.push_back("transitioned"); });

    // The plain automaton, writing what the real one should into its own journal.
    Journal expected;
    int at = 0;
    std::vector<int> history;
    std::vector<int> visits(kStates, 0);
    auto plainTick = [&] {
        ++visits[at];
        for (const Plan& p : plans[at]) {
            bool hold = true;
            for (int g : p.guards) {
                if (g < 0) continue;
                expected.push_back("g" + std::to_string(g));
                if (!Holds(tick, g)) {
                    hold = false;
                    break;
                }
            }
            if (!hold || (p.target < 0 && history.empty())) continue;
            int next;
            if (p.target >= 0) {
                if (capacity != 0) {
                    if (capacity > 0 && static_cast<int>(history.size()) == capacity)
                        history.erase(history.begin());
                    history.push_back(at);
                }
                next = p.target;
            } else {
                next = history.back();
                history.pop_back();
            }
            expected.insert(expected.end(), {std::to_string(at) + ".exit", "transitioning", "transitioned",
                                             std::to_string(next) + ".entry"});
            at = next;
            break;
        }
        expected.push_back(std::to_string(at) + ".tick");
    };

    int still = 0;
    for (tick = 0; tick < kTicks; ++tick) {
        // A state with nowhere to go, or a long stay, starts both machines over.
        if (still > 5) {
            automaton.Reset();
            at = 0;
            history.clear();
            still = 0;
        }
        const int before = at;
        journal.clear();
        expected.clear();
        automaton.Tick();
        plainTick();
        still = at == before ? still + 1 : 0;
        ASSERT_EQ(journal, expected) << "tick " << tick;
        ASSERT_EQ(automaton.CurrentState(), states[at].get()) << "tick " << tick;
        IState* previous = nullptr;
        ASSERT_EQ(automaton.TryGetPreviousState(previous), !history.empty()) << "tick " << tick;
        ASSERT_EQ(previous, history.empty() ? nullptr : states[history.back()].get()) << "tick " << tick;
    }
    // The walk reaches every state, those beyond the kept ones too.
    for (int s = 0; s < kStates; ++s) EXPECT_GT(visits[s], 0) << "state " << s << " never reached";
}

INSTANTIATE_TEST_SUITE_P(Histories, PushdownAutomatonReferenceTest, ::testing::Values(-1, 0, 1, 3),
                         [](const auto& info) {
                             return info.param < 0 ? std::string("Unlimited")
                                                   : "Capacity" + std::to_string(info.param);
                         });

TEST_F(PushdownAutomatonTest, TransitionDescriptionsAndTargets) {
    Transition unnamed(b, Yes);
    Transition named("run", b, Yes);
    Transition back(Yes);
    Transition namedBack("back", Yes);
    EXPECT_EQ(unnamed.Description(), "No description");
    EXPECT_EQ(named.Description(), "run");
    EXPECT_EQ(namedBack.Description(), "back");
    IState* target = &e;
    EXPECT_TRUE(named.TryGetTarget(target));
    EXPECT_EQ(target, &b);
    EXPECT_FALSE(back.TryGetTarget(target));
    EXPECT_EQ(target, nullptr);
}

TEST_F(PushdownAutomatonTest, ResetReturnsToTheInitialStateSilently) {
    builder.From(a).To(b, Yes);
    auto automaton = builder.Build(&a);
    int events = 0;
    automaton->OnTransitioning().Add([&] { ++events; });
    automaton->Tick();
    journal.clear();
    automaton->Reset();
    EXPECT_EQ(automaton->CurrentState(), &a);
    EXPECT_EQ(automaton->InitialState(), &a);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(events, 1);
    IState* previous = &e;
    EXPECT_FALSE(automaton->TryGetPreviousState(previous));
    EXPECT_EQ(previous, nullptr);
}

TEST_F(PushdownAutomatonTest, ConstructionRejectsNullArgumentsInOrder) {
    auto table = TransitionTable::Builder().Build();
    auto stack = std::make_shared<UnlimitedStack>();
    auto message = [](auto make) {
        try {
            make();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { Automaton(nullptr, nullptr, nullptr); }), "Invalid initialState reference.");
    EXPECT_EQ(message([&] { Automaton(&a, nullptr, nullptr); }), "Invalid transitionTable reference.");
    EXPECT_EQ(message([&] { Automaton(&a, table, nullptr); }), "Invalid stack reference.");
    EXPECT_THROW(builder.Build(nullptr), std::invalid_argument);
    EXPECT_THROW(TransitionCollection(nullptr), std::invalid_argument);
    EXPECT_THROW(TransitionCollection(std::make_shared<StateSet>(), nullptr), std::invalid_argument);
}

TEST(DropOutStackTest, RingBufferKeepsTheNewestAndReportsEmptiness) {
    Journal journal;
    Recorder a{"A", journal}, b{"B", journal}, c{"C", journal};
    DropOutStack stack(2);
    stack.Push(&a);
    stack.Push(&b);
    stack.Push(&c);  // overwrites A
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Peek(), &c);
    EXPECT_EQ(stack.Pop(), &c);
    EXPECT_EQ(stack.Pop(), &b);
    EXPECT_EQ(stack.Count(), 0);
    try {
        stack.Pop();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Trying to pop but DropOutStack is empty.");
    }
    try {
        (void)stack.Peek();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Trying to peek but DropOutStack is empty.");
    }
    stack.Push(&a);
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);
    stack.Push(&b);
    EXPECT_EQ(stack.Peek(), &b);

    DropOutStack none(0);
    none.Push(&a);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_THROW(none.Pop(), std::runtime_error);

    UnlimitedStack unlimited;
    EXPECT_THROW(unlimited.Pop(), std::runtime_error);
    EXPECT_THROW((void)unlimited.Peek(), std::runtime_error);
}

}  // namespace
