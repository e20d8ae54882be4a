/*
 * Drives a state machine whose edges are chosen by an enum trigger, and checks the order of its
 * calls through a shared journal. The states and a probe component write a line to the journal
 * from their hooks, and each test compares the lines with the expected sequence. The fixture puts
 * three states and their context on one object and empties the journal once the scene is loaded,
 * so a test sees only what it caused itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "tests/support/SceneTest.h"
#include "toolkit/automaton/AEnumContext.h"

namespace {

// Unused has no edge in the context, so the test of a missing state type cannot trip over a
// duplicate edge instead.
enum class Signal { Go, Halt, Unused };

// Points at the journal of the running fixture and is null otherwise, which lets hooks that run
// after the fixture's destructor note nothing.
std::vector<std::string>* g_journal = nullptr;
void Note(std::string line) {
    if (g_journal) g_journal->push_back(std::move(line));
}

using Base = Orlemby::Automaton::AEnumContextState<Signal>;
// The letter makes each instantiation a type of its own, which the lookups by component type and
// the typed edges depend on.
template <char N>
class Named : public Base {
public:
    // Defined further down because its body needs the complete Context type.
    void OnEntry() override;
    void OnExit() override { Note(std::string(1, N) + ".exit"); }
    void OnTick() override { Note(std::string(1, N) + ".tick"); }
    void Fire(Signal s) { SetTrigger(s); }
};
using StateA = Named<'A'>;
using StateB = Named<'B'>;
using StateC = Named<'C'>;

// Opens the protected parts of the context to the tests and sets up the starting edges: A goes to
// B on Go and to C on Halt, and any state goes to C on Go.
class Context final : public Orlemby::Automaton::AEnumContext<Signal> {
public:
    State* Current() const { return CurrentState(); }
    void Edge(State& from, State& to, Signal s) { AddEdge(from, to, s); }
    void AnyEdge(State& to, Signal s) { AddEdge(to, s); }
    template <class From, class To>
    void TypedEdge(Signal s) {
        AddEdge<From, To>(s);
    }

protected:
    State* InitialState() const override { return GetComponent<StateA>(); }
    void Created() override {
        AEnumContext::Created();
        AddEdge<StateA, StateB>(Signal::Go);
        AddEdge<StateC>(Signal::Go);
        AddEdge<StateA, StateC>(Signal::Halt);
    }
};

template <char N>
void Named<N>::OnEntry() {
    // Records the context's current state as seen from inside the entry.
    const Base* current = GetComponent<Context>()->Current();
    // A dash stands for no current state or one of another type.
    const char seen = dynamic_cast<const StateA*>(current)   ? 'A'
                      : dynamic_cast<const StateB*>(current) ? 'B'
                      : dynamic_cast<const StateC*>(current) ? 'C'
                                                             : '-';
    Note(std::string(1, N) + ".entry(" + seen + ")");
}

// Records its own hooks so the state's tick can be placed among them.
class Probe final : public Engine::Component {
protected:
    void PhysicsStep() override { Note("physics"); }
    void Frame() override { Note("frame"); }
    void LateFrame() override { Note("late"); }
};

class EnumContextTest : public TestSupport::SceneTest {
protected:
    EnumContextTest() {
        g_journal = &journal;
        Load([this](Engine::Scene& scene) {
            // The expected journals have the probe's hook ahead of the state's tick within the
            // same phase.
            scene.CreateObject("Probe").AddComponent<Probe>();
            auto& machine = scene.CreateObject("Machine");
            a = &machine.AddComponent<StateA>();
            b = &machine.AddComponent<StateB>();
            c = &machine.AddComponent<StateC>();
            context = &machine.AddComponent<Context>();
        });
        // Forgets what the hooks noted while the scene was loading.
        journal.clear();
    }
    ~EnumContextTest() override { g_journal = nullptr; }

    std::vector<std::string> journal;
    StateA* a = nullptr;
    StateB* b = nullptr;
    StateC* c = nullptr;
    Context* context = nullptr;
};

TEST_F(EnumContextTest, OwnEdgeWinsOverAnyStateEdgeAndEntrySeesTheOldCurrent) {
    EXPECT_EQ(context->Current(), a);
    context->SetTrigger(Signal::Go);
    // The old state leaves first. The new one is entered while the context still names the old one
    // as current, hence B.entry(A).
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exit", "B.entry(A)"}));
    EXPECT_EQ(context->Current(), b);
    context->SetTrigger(Signal::Go);  // B has no own edge on Go: the any-state edge
    EXPECT_EQ(context->Current(), c);
    context->SetTrigger(Signal::Go);  // C re-enters itself
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exit", "B.entry(A)", "B.exit", "C.entry(B)", "C.exit",
                                                 "C.entry(C)"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(EnumContextTest, TriggerWithoutEdgeLogsAnErrorAndStays) {
    context->SetTrigger(Signal::Halt);  // A -> C
    journal.clear();
    context->SetTrigger(Signal::Halt);  // only A has an edge on Halt
    // A trigger without an edge must not even run the exit of the current state.
    EXPECT_TRUE(journal.empty());
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    const Engine::LogEntry& entry = log.Entries().back();
    EXPECT_EQ(entry.message, "There's no event Halt for " + Engine::TypeNameOf(typeid(StateC)));
    EXPECT_EQ(entry.context, "Machine");
    Step();
    EXPECT_EQ(journal.back(), "C.tick");  // C is still current
}

TEST_F(EnumContextTest, CurrentStateTicksOnceInTheChosenHookOnly) {
    struct Case {
        int mode;
        std::vector<std::string> frame;
    };
    // Mode -1 leaves the field alone, so the first case tests the default. The cases differ only
    // in where A.tick stands among the probe's lines.
    const Case cases[] = {
        {-1, {"physics", "frame", "late", "A.tick"}},  // the default: LateFrame
        {0, {"physics", "frame", "A.tick", "late"}},
        {1, {"physics", "A.tick", "frame", "late"}},
        {2, {"physics", "frame", "late", "A.tick"}},
    };
    for (const Case& test : cases) {
        if (test.mode >= 0) Engine::Fields::Set(*context, "_tickMode", test.mode);
        journal.clear();
        // The fixed step is 0.02 s, so 0.03 s holds one step and leaves 0.01 s. The 0.01 s frame
        // below completes the next step and brings the remainder back to zero; otherwise the
        // second case would start with time in hand and see two physics steps.
        Step(1, 0.03f);  // one physics step, 0.01 s left over
        EXPECT_EQ(journal, test.frame) << "mode " << test.mode;
        Step(1, 0.01f);  // back to a whole step, so every case starts alike
    }
}

TEST_F(EnumContextTest, FirstTickOfTheNewStateComesInTheNextTickHook) {
    a->Fire(Signal::Go);
    // Half a fixed step, so no physics line appears. A was left before the frame and gets no tick;
    // B gets its first one after the late hook.
    Step(1, 0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exit", "B.entry(A)", "frame", "late", "B.tick"}));
}

TEST_F(EnumContextTest, DuplicateEdgesThrowAndKeepTheFirst) {
    // Turns the outcome into text, so a wrong message and a missing exception both show up in a
    // plain comparison.
    const auto message = [](auto add) {
        try {
            add();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Both calls collide with edges made in Created: A already has its own Go edge, and the
    // any-state Go edge exists too.
    EXPECT_EQ(message([&] { context->Edge(*a, *c, Signal::Go); }), "Event Go already assigned.");
    EXPECT_EQ(message([&] { context->AnyEdge(*a, Signal::Go); }), "Event Go already assigned.");
    // The same trigger once more for another state is fine.
    EXPECT_EQ(message([&] { context->Edge(*c, *a, Signal::Halt); }), "no error");
    // A state type that is not on the context's object is refused rather than stored as nothing.
    EXPECT_THROW((context->TypedEdge<StateB, Named<'D'>>(Signal::Unused)), std::invalid_argument);
    // The refused edge from A to C must not have replaced the first one, so Go still leads to B.
    context->SetTrigger(Signal::Go);
    EXPECT_EQ(context->Current(), b);
}

TEST_F(EnumContextTest, StateWithoutContextThrowsOnFiring) {
    auto& lonely = Create("Lonely").AddComponent<StateA>();
    try {
        lonely.Fire(Signal::Go);
        // Reached only when firing did not throw.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Can't find a context of type " +
                      Engine::TypeNameOf(typeid(Orlemby::Automaton::AEnumContext<Signal>)));
    }
}

}  // namespace
