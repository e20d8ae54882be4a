#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "app/Sweep.h"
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

// Workers finish out of order (later matches are quicker here); the records must still come in
// match order, each once, whole, however many workers.
TEST(SweepWorkers, RecordsArriveInMatchOrderWhateverTheWorkers) {
    const MatchRange range{5, 27};
    for (const int jobs : {1, 2, 4, 8, 40}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        std::vector<MatchRecord> seen;
        const bool ok = App::PlayMatches(
            range, jobs,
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
    Engine::Application::ClearSaveFailure();
    const bool ok = App::PlayMatches(
        {1, 6}, 2,
        [](int match) {
            if (match == 4) Engine::Application::CountSaveFailure();
            return std::optional<MatchRecord>(Played(match));
        },
        [](const MatchRecord&) {});
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Engine::Application::SaveFailed());
    Engine::Application::ClearSaveFailure();
}

// A match that does not end, and a worker that dies: the sweep says so and does not wait for
// ever; nothing after the gap is handed on, and what is comes in order.
TEST(SweepWorkers, AFailedMatchOrADeadWorkerFailsTheSweep) {
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "dead worker" : "match that did not end");
        std::vector<int> seen;
        const bool ok = App::PlayMatches(
            {1, 12}, 3,
            [crash](int match) -> std::optional<MatchRecord> {
                if (match == 7) {
                    if (crash) ::_exit(9);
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
