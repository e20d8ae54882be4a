// Two games in one process: each runtime in an engine context of its own shares nothing of what
// a game keeps outside its scenes with the other, so two matches stepped frame by frame in turn
// on one thread play exactly as each plays alone.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "app/MatchSupervisor.h"
#include "app/Sweep.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"

namespace {

App::Options MatchOptions(const std::string& role, uint64_t seed, const std::filesystem::path& data) {
    App::Options o;
    o.headless = o.autoplay = true;
    o.role = role;
    o.matches = 1;
    o.seed = seed;
    o.dataDir = data.string();
    o.frames = 300 * 60;  // far beyond a match: the match ends it
    return o;
}

// One match in a context of its own, stepped a frame at a time from outside.
class Match {
public:
    explicit Match(const App::Options& options) {
        const Engine::Context::Scope scope(_context);
        Engine::Log::SetConsoleEnabled(false);
        App::PrepareContext(options);
        _session = std::make_unique<App::HeadlessSession>(
            App::HeadlessConfig{.options = options, .context = &_context});
        _run = App::CurrentMatchRun();
        if (_run) _run->PlayFrom(1, true);
    }
    bool Done() const {
        return !_run || _run->Failed() || !_run->Tally().Records().empty() || _session->Done();
    }
    void Step() { _session->Step(); }
    std::optional<std::string> Line() {
        const Engine::Context::Scope scope(_context);
        if (!_run || _run->Tally().Records().empty()) return std::nullopt;
        return App::MatchLine(_run->Tally().Records().front());
    }
    Engine::Context& Context() { return _context; }

private:
    Engine::Context _context;
    std::unique_ptr<App::HeadlessSession> _session;
    App::MatchSupervisor* _run = nullptr;
};

std::optional<std::string> PlayAlone(const App::Options& options) {
    Match match(options);
    while (!match.Done()) match.Step();
    return match.Line();
}

TEST(SideBySide, TwoMatchesSteppedInTurnEachGetTheirOwnLines) {
    App::RegisterScenes();
    TestSupport::TempDir dataA, dataB, aloneA, aloneB;
    const App::Options a = MatchOptions("seeker", 3, dataA.Path());
    const App::Options b = MatchOptions("hider", 8, dataB.Path());

    const Engine::RandomStream outside = Engine::Random::Generator();
    Match first(a), second(b);
    int frames = 0;
    while (!first.Done() || !second.Done()) {
        if (!first.Done()) first.Step();
        if (!second.Done()) second.Step();
        ++frames;
    }
    ASSERT_GT(frames, 60);
    const std::optional<std::string> lineA = first.Line(), lineB = second.Line();
    ASSERT_TRUE(lineA && lineB);
    EXPECT_NE(*lineA, *lineB);
    EXPECT_NE(lineA->find("role=seeker"), std::string::npos) << *lineA;
    EXPECT_NE(lineB->find("role=hider"), std::string::npos) << *lineB;

    // Each as it plays alone, in a folder of its own.
    App::Options alone = a;
    alone.dataDir = aloneA.Path().string();
    EXPECT_EQ(PlayAlone(alone), lineA);
    alone = b;
    alone.dataDir = aloneB.Path().string();
    EXPECT_EQ(PlayAlone(alone), lineB);

    // Neither moved this thread's own context: its generator and clock are where they were.
    Engine::RandomStream expected = outside;
    EXPECT_EQ(Engine::Random::Generator()(), expected());
    {
        const Engine::Context::Scope scope(first.Context());
        EXPECT_NE(Engine::Time::FrameCount(), 0);
    }
}

}  // namespace
