#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "app/Sweep.h"
#include "engine/core/Context.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"

namespace {

using App::MatchRange;
using App::MatchRecord;

MatchRecord Played(int match) {
    MatchRecord r;
    r.index = match;
    r.role = match % 2 == 1 ? "seeker" : "hider";
    r.map = match % 3;
    r.mapName = "Map \"" + std::to_string(match % 3) + "\"\n";
    r.win = match % 5 == 0;
    r.caught = match % 7;
    r.hiders = 6;
    r.seconds = 0.1f * static_cast<float>(match);
    r.message = "done";
    return r;
}

App::SweepWorkers Workers(int jobs, App::WorkerKind kind) {
    return {.jobs = jobs, .kind = kind};
}

const char* NameOf(App::WorkerKind kind) {
    return kind == App::WorkerKind::Threads ? "threads" : "processes";
}

constexpr App::WorkerKind kKinds[] = {App::WorkerKind::Threads, App::WorkerKind::Processes};

// Workers finish out of order (later matches are quicker here); the records must still come in
// match order, each once, whole, however many workers of either kind.
TEST(SweepWorkers, RecordsArriveInMatchOrderWhateverTheWorkers) {
    const MatchRange range{5, 27};
    for (const App::WorkerKind kind : kKinds)
        for (const int jobs : {1, 2, 4, 8, 40}) {
            SCOPED_TRACE(std::string(NameOf(kind)) + ", jobs " + std::to_string(jobs));
            std::vector<MatchRecord> seen;
            const bool ok = App::PlayMatches(
                range, Workers(jobs, kind),
                [](int match) {
                    ::usleep(static_cast<useconds_t>(200 * (30 - match)));
                    return std::optional<MatchRecord>(Played(match));
                },
                [&](const MatchRecord& r) { seen.push_back(r); });
            EXPECT_TRUE(ok);
            ASSERT_EQ(static_cast<int>(seen.size()), range.Count());
            for (size_t i = 0; i < seen.size(); ++i) {
                const MatchRecord want = Played(range.First() + static_cast<int>(i));
                EXPECT_EQ(seen[i].index, want.index);
                EXPECT_EQ(seen[i].mapName, want.mapName);
                EXPECT_EQ(seen[i].seconds, want.seconds);
                EXPECT_EQ(seen[i].win, want.win);
            }
        }
}

// A worker that played but could not save (its own log told it) makes the parent's run a save
// failure too, so that its exit status says so.
TEST(SweepWorkers, AWorkersSaveFailureReachesTheParent) {
    for (const App::WorkerKind kind : kKinds) {
        SCOPED_TRACE(NameOf(kind));
        Engine::Application::ClearSaveFailure();
        const bool ok = App::PlayMatches(
            {1, 6}, Workers(2, kind),
            [](int match) {
                if (match == 4) Engine::Application::CountSaveFailure();
                return std::optional<MatchRecord>(Played(match));
            },
            [](const MatchRecord&) {});
        EXPECT_TRUE(ok);
        EXPECT_TRUE(Engine::Application::SaveFailed());
        Engine::Application::ClearSaveFailure();
    }
}

// A worker thread plays in a context of its own, set up before its first match: what it changes
// there (the shared generator, the clock) is its own, and this thread's stays as it was.
TEST(SweepWorkers, AWorkerThreadPlaysInAContextOfItsOwn) {
    Engine::Random::InitState(99);
    Engine::RandomStream before = Engine::Random::Generator();
    std::atomic<int> setUps{0};
    App::SweepWorkers workers = Workers(3, App::WorkerKind::Threads);
    workers.setUp = [&] {
        ++setUps;
        Engine::Random::InitState(7);
    };
    std::vector<float> draws;
    const bool ok = App::PlayMatches(
        {1, 9}, workers,
        [&](int match) {
            EXPECT_NE(&Engine::Context::Current(), nullptr);
            Engine::Random::InitState(static_cast<uint64_t>(match));
            MatchRecord r = Played(match);
            r.seconds = Engine::Random::Value();
            return std::optional<MatchRecord>(r);
        },
        [&](const MatchRecord& r) { draws.push_back(r.seconds); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(setUps.load(), 3);
    EXPECT_EQ(Engine::Random::Generator()(), before()) << "this thread's generator moved on";
    ASSERT_EQ(draws.size(), 9u);
    for (int match = 1; match <= 9; ++match) {
        Engine::RandomStream alone(static_cast<uint64_t>(match));
        EXPECT_EQ(draws[static_cast<size_t>(match - 1)], alone.Value()) << "match " << match;
    }
}

// A match that does not end, and a worker that dies: the sweep says so and does not wait for
// ever; nothing after the gap is handed on, and what is comes in order.
TEST(SweepWorkers, AFailedMatchOrADeadWorkerFailsTheSweep) {
    enum class Fault { NotEnded, Threw, Died };
    for (const auto& [kind, fault] : {std::pair{App::WorkerKind::Threads, Fault::NotEnded},
                                      {App::WorkerKind::Threads, Fault::Threw},
                                      {App::WorkerKind::Processes, Fault::NotEnded},
                                      {App::WorkerKind::Processes, Fault::Died}}) {
        SCOPED_TRACE(std::string(NameOf(kind)) + (fault == Fault::Died    ? ", dead worker"
                                                  : fault == Fault::Threw ? ", match that threw"
                                                                          : ", match that did not end"));
        std::vector<int> seen;
        const bool ok = App::PlayMatches(
            {1, 12}, Workers(3, kind),
            [fault](int match) -> std::optional<MatchRecord> {
                if (match == 7) {
                    if (fault == Fault::Died) ::_exit(9);
                    if (fault == Fault::Threw) throw std::runtime_error("the match broke");
                    return std::nullopt;
                }
                if (match > 7) ::usleep(20000);  // the others are still busy when 7 fails
                return Played(match);
            },
            [&](const MatchRecord& r) { seen.push_back(r.index); });
        EXPECT_FALSE(ok);
        // The workers still busy are stopped, so how far the others got varies; never past 7.
        EXPECT_LE(seen.size(), 6u);
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
    }
}

}  // namespace
