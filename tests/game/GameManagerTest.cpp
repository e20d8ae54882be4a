/*
 * Plays short matches in a small scene and checks how they end: who wins, what the labels and
 * windows show, where the level counter goes and what analytics hears. Build makes the cast, hands
 * it to the GameManager by field name and runs the first frame. A test of an ending then chooses a
 * role, marks hiders caught by hand and steps the clock past or up to its one second. The recorded
 * lines and the stored level outlive a scene, so a test that plays twice has to allow for what the
 * first match left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Hider.h"
#include "game/MatchTimer.h"
#include "game/Seeker.h"
#include "tests/support/SceneTest.h"
#include "toolkit/miscellaneous/Follow.h"
#include "toolkit/ui/WindowUI.h"

using Engine::Object;
using Engine::Fields::Apply;

namespace {

// Turns each analytics call into one line of text, so a test can compare the whole sequence, order
// included, in a single assertion.
class RecordingSink : public Engine::IAnalyticsSink {
public:
    void GameStarted(std::string_view level) override { lines.push_back("started " + std::string(level)); }
    void GameFinished(bool completed, float score, std::string_view level,
                      const Engine::AnalyticsProperties& extra) override {
        // The score is cut to three characters: 1.0 prints as "1.000000" and becomes "1.0". Extra
        // properties add a suffix, so an exact match with "finished won 1.0 2" also proves that
        // none were sent.
        lines.push_back(std::string("finished ") + (completed ? "won " : "lost ") +
                        std::to_string(score).substr(0, 3) + " " + std::string(level) +
                        (extra.empty() ? "" : " +extra"));
    }
    std::vector<std::string> lines;
};

// A scene with the director's whole cast; the match lasts one second after a zero countdown.
class GameManagerTest : public TestSupport::SceneTest {
protected:
    GameManagerTest() {
        sink = std::make_shared<RecordingSink>();
        Engine::Analytics::SetSink(sink);
    }
    // The sink is set for the whole process, so it has to be taken out here or it would stay in
    // place after the fixture is gone.
    ~GameManagerTest() override { Engine::Analytics::SetSink(nullptr); }

    template <class T>
    T& Make(const std::string& name, Engine::Vector3 at = {0, 0, 0}) {
        auto& o = Create(name);
        o.GetTransform().SetPosition(at);
        return o.AddComponent<T>();
    }
    Orlemby::UI::WindowUI& Window(const std::string& name) {
        auto& o = Create(name);
        o.AddComponent<Engine::Canvas>();
        return o.AddComponent<Orlemby::UI::WindowUI>();
    }

    // Appends to hiders, so a second call in one test needs a newly loaded scene and a cleared
    // list first: the old pointers belong to the scene that was replaced. The window counts are
    // not reset either.
    void Build(int hiderCount = 3) {
        auto& timer = Make<MatchTimer>("Timer");
        Apply(timer, {{"_matchSeconds", 1.0f}});
        this->timer = &timer;
        // The hiders stand at x 100, 110, 120 and z 100, over 100 units from both seekers'
        // starting places, so that the tests decide by SetCaught who is caught and when.
        for (int i = 0; i < hiderCount; ++i)
            hiders.push_back(&Make<Hider>("Hider " + std::to_string(i), {100.0f + 10 * i, 0, 100}));
        player = &Make<Hider>("Player", {-100, 0, -100});
        replacement = &Make<Hider>("Replacement", {-100, 0, 100});
        seeker = &Make<Seeker>("Seeker");
        ai = &Make<Seeker>("AI Seeker", {0, 0, -50});
        // With no countdown, seeking begins on the first step after the role choice, and the tests
        // can count the match second from there.
        for (auto* s : {seeker, ai}) Apply(*s, {{"_countdownSeconds", 0}});
        auto& camera = Create("Camera");
        // Inactive while its field is filled in, so that Follow comes to life with a target
        // already set.
        camera.SetActive(false);
        follow = &camera.AddComponent<Orlemby::Miscellaneous::Follow>();
        Apply(*follow, {{"_target", static_cast<Object*>(&seeker->GetTransform())}});
        camera.SetActive(true);
        won = &Window("Won");
        lost = &Window("Lost");
        auto& seekerWindow = Window("Seeker Window");
        auto& hiderWindow = Window("Hider Window");
        for (auto** l : {&victory, &defeat, &level, &left, &reached}) *l = &Make<Engine::Text>("Label");
        std::vector<Object*> list;
        // Only these go into the manager's list. The player's hider and its replacement have
        // fields of their own and stay out of the count, which is why the label starts at x3 and
        // not x5.
        for (auto* h : hiders) list.push_back(h);
        manager = &Make<GameManager>("Game");
        Apply(*manager, {{"_hiders", Engine::ObjectList{list}},
                         {"_playerHider", static_cast<Object*>(player)},
                         {"_playerReplacementHider", static_cast<Object*>(replacement)},
                         {"_playerSeeker", static_cast<Object*>(seeker)},
                         {"_playerRelacementSeeker", static_cast<Object*>(ai)},
                         {"_camera", static_cast<Object*>(follow)},
                         {"_timer", static_cast<Object*>(&timer)},
                         {"_gameWonWindow", static_cast<Object*>(won)},
                         {"_gameLostWindow", static_cast<Object*>(lost)},
                         {"_seekerWindow", static_cast<Object*>(&seekerWindow)},
                         {"_hiderWindow", static_cast<Object*>(&hiderWindow)},
                         {"_victoryMessage", static_cast<Object*>(victory)},
                         {"_defeatMessage", static_cast<Object*>(defeat)},
                         {"_currentLevel", static_cast<Object*>(level)},
                         {"_hidersLeft", static_cast<Object*>(left)},
                         {"_levelReached", static_cast<Object*>(reached)}});
        // Connected before the first frame, so that no opening can be missed.
        won->OnOpened().Add([this] { ++wonOpened; });
        lost->OnOpened().Add([this] { ++lostOpened; });
        Step();
    }

    std::shared_ptr<RecordingSink> sink;
    MatchTimer* timer = nullptr;
    std::vector<Hider*> hiders;
    Hider *player = nullptr, *replacement = nullptr;
    Seeker *seeker = nullptr, *ai = nullptr;
    Orlemby::Miscellaneous::Follow* follow = nullptr;
    Orlemby::UI::WindowUI *won = nullptr, *lost = nullptr;
    Engine::Text *victory = nullptr, *defeat = nullptr, *level = nullptr, *left = nullptr, *reached = nullptr;
    GameManager* manager = nullptr;
    int wonOpened = 0, lostOpened = 0;
};

// Far more frames than the checks need pass without a role, and still nothing ends and nothing is
// reported, not even a start.
TEST_F(GameManagerTest, LabelsOnTheFirstFrameAndNoEndBeforeARole) {
    Build();
    EXPECT_EQ(level->GetText(), "Level 1");
    EXPECT_EQ(left->GetText(), "x3");
    Step(120);
    EXPECT_FALSE(manager->IsGameOver());
    EXPECT_TRUE(sink->lines.empty());
}

TEST_F(GameManagerTest, SeekerWinsWhenAllAreCaughtAndTheCounterRises) {
    Build();
    manager->PlayAsSeeker();
    EXPECT_TRUE(GameManager::PlayerIsSeeking());
    EXPECT_FALSE(player->Object().ActiveSelf());
    EXPECT_TRUE(replacement->Object().ActiveSelf());
    EXPECT_FALSE(ai->Object().ActiveSelf());
    EXPECT_EQ(Seeker::Active(), seeker);
    Step();
    hiders[0]->SetCaught(true);
    Step();
    EXPECT_EQ(left->GetText(), "x2");
    hiders[1]->SetCaught(true);
    hiders[2]->SetCaught(true);
    // All three are caught by now; the extra frames let the manager notice it and open the window.
    Step(3);
    EXPECT_TRUE(manager->IsGameOver());
    EXPECT_EQ(victory->GetText(), "All hiders found!");
    EXPECT_EQ(left->GetText(), "x0");
    EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), 2);
    // The won window names the level reached; the level label, written at the first frame
    // only, shows the new value after the reload.
    EXPECT_EQ(reached->GetText(), "Level 2 reached");
    EXPECT_EQ(level->GetText(), "Level 1");
    // The start names the level being played, the finish the counter after the win, hence 1 and
    // then 2. The score goes with the role in these tests, not with the result: 1.0 for a seeker,
    // 0.0 for a hider, won or lost.
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"started 1", "finished won 1.0 2"}));
    EXPECT_EQ(wonOpened, 1);
    EXPECT_EQ(lostOpened, 0);
}

// The counter at its top stays there after a win instead of wrapping round; a negative one is
// refused (the file kept aside) and plays as the first level.
TEST_F(GameManagerTest, TheLevelCounterSaturatesAndRefusesNegatives) {
    struct Case {
        int stored;
        const char* label;
        int after;
        const char* finished;
    };
    const Case cases[] = {{2147483647, "Level 2147483647", 2147483647, "finished won 1.0 2147483647"},
                          {-5, "Level 1", 2, "finished won 1.0 2"}};
    for (const Case& c : cases) {
        // Replaces the previous case's scene, so that Build starts from an empty one.
        Load([](Engine::Scene&) {});
        hiders.clear();
        // Has to come before Build, whose first frame writes the level label.
        Engine::Prefs::SetInt("Level", c.stored);
        Build();
        Step();
        EXPECT_EQ(level->GetText(), c.label);
        manager->PlayAsSeeker();
        for (Hider* hider : hiders) hider->SetCaught(true);
        Step(3);
        ASSERT_TRUE(manager->IsGameOver());
        EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), c.after);
        // Only the last line is compared, because the sink still holds those of the case before.
        EXPECT_EQ(sink->lines.back(), c.finished);
    }
}

TEST_F(GameManagerTest, LastCatchOnTheTimeUpFrameIsOneWinOnly) {
    Build();
    manager->PlayAsSeeker();
    Step();  // seeking begins, the clock starts at 1 s
    hiders[0]->SetCaught(true);
    hiders[1]->SetCaught(true);
    // Takes the clock from 1 s to 0.5 s with one hider still free; the next half second brings it
    // to exactly zero.
    Step(1, 0.5f);
    hiders[2]->SetCaught(true);
    Step(1, 0.5f);  // the clock runs out on this frame too
    EXPECT_TRUE(timer->TimeIsUp());
    // More frames, to give a second ending the chance to show itself. One window, one step of the
    // counter and two lines (start and finish) rule it out.
    Step(5);
    EXPECT_EQ(victory->GetText(), "All hiders found!");
    EXPECT_EQ(wonOpened + lostOpened, 1);
    EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), 2);
    EXPECT_EQ(sink->lines.size(), 2u);
}

TEST_F(GameManagerTest, SeekerOutOfTimeCountsEveryUncaughtHiderEvenInactiveOnes) {
    Build();
    manager->PlayAsSeeker();
    hiders[0]->SetCaught(true);
    hiders[2]->Object().SetActive(false);
    StepSeconds(1.5f);
    // Of the three, the first is caught, the second is free and the third is inactive but
    // uncaught, which makes two. A loss leaves the counter at 1, so the finish line names level 1.
    EXPECT_EQ(defeat->GetText(), "2 players escaped you");
    EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), 1);
    EXPECT_EQ(sink->lines.back(), "finished lost 1.0 1");
    EXPECT_EQ(lostOpened, 1);
}

TEST_F(GameManagerTest, HiderCaughtOnTheTimeUpFrameLosesAndSurvivingWins) {
    Build();
    manager->PlayAsHider();
    EXPECT_FALSE(GameManager::PlayerIsSeeking());
    EXPECT_EQ(follow->Target(), &player->GetTransform());
    EXPECT_TRUE(ai->Object().ActiveSelf());
    EXPECT_FALSE(seeker->Object().ActiveSelf());
    Step();
    Step(1, 0.5f);
    // Set between the two half-second frames, so the manager meets the catch and the end of time
    // together; the catch must decide.
    player->SetCaught(true);
    Step(1, 0.5f);
    EXPECT_EQ(defeat->GetText(), "You have been caught");
    // The end of the match also stops the computer's seeker, and with it no seeker is active any
    // more.
    EXPECT_EQ(ai->State(), SeekerState::Idle);
    EXPECT_EQ(Seeker::Active(), nullptr);
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"started 1", "finished lost 0.0 1"}));

    // A second match in a fresh scene. The lines are cleared because the whole list is compared
    // again, and the loss left the counter at 1, so this one also starts at level 1.
    Load([](Engine::Scene&) {});
    hiders.clear();
    sink->lines.clear();
    Build();
    manager->PlayAsHider();
    StepSeconds(1.5f);
    EXPECT_EQ(victory->GetText(), "You survived!");
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"started 1", "finished won 0.0 2"}));
}

TEST_F(GameManagerTest, NoHidersIsAWinOnTheFrameAfterTheRoleChoice) {
    Build(0);
    // Overrides the zero that Build set. One frame later the seeker is still counting, which shows
    // that the win doesn't wait for the seeking to begin.
    Apply(*seeker, {{"_countdownSeconds", 3}});
    manager->PlayAsSeeker();
    Step();
    EXPECT_EQ(seeker->State(), SeekerState::Counting);
    EXPECT_EQ(victory->GetText(), "All hiders found!");
}

}  // namespace
