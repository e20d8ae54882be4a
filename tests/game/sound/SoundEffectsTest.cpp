// Every sound event of a match reaches the audio sink, in the real game scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SceneButtons.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/Hider.h"
#include "game/Seeker.h"
#include "game/grass/GrassManager.h"
#include "game/sound/GameSounds.h"
#include "tests/app/scenes/GameSceneFixture.h"

namespace {

class SoundEffectsTest : public TestSupport::GameSceneTest {
protected:
    SoundEffectsTest() { Engine::Audio::SetBackend(sink); }
    // Detaches the backend before the sink member and the base fixture go, so nothing played
    // during their teardown is counted here.
    ~SoundEffectsTest() override { Engine::Audio::SetBackend(nullptr); }

    int Played(GameSound sound) const { return sink->Count(GameSounds::Name(sound)); }
    void Press(const std::string& button) {
        Engine::Button* b = App::FindShownButton(Scene(), button);
        ASSERT_NE(b, nullptr) << button;
        b->Click();
    }
    // Starts a match in the role and lets the countdown (the map's own) run out.
    void StartMatch(const std::string& role) {
        LoadGame();
        Press(role);
        WaitForSeeking();
    }
    void WaitForSeeking() {
        for (int frame = 0;
             frame < 600 && !(Seeker::Active() && Seeker::Active()->State() == SeekerState::Seeking); ++frame)
            Step();
        ASSERT_EQ(Seeker::Active()->State(), SeekerState::Seeking);
    }
    Hider& Bot() { return *Manager().Hiders().front().Get(); }
    // A point of the shown map's field amid grass (its neighbours a unit away carry grass too).
    static bool AmidGrass(GrassManager& grass, Engine::Vector3 p) {
        for (Engine::Vector3 d : {Engine::Vector3{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}})
            if (!grass.InGrass(p + d)) return false;
        return true;
    }
    std::optional<Engine::Vector3> GrassPoint() {
        for (GrassManager* grass : Scene().FindComponents<GrassManager>()) {
            const Engine::Vector2Int size = grass->FieldSize();
            for (int x = 1; x < size.x; ++x)
                for (int z = 1; z < size.y; ++z)
                    if (AmidGrass(*grass, {static_cast<float>(x), 0, static_cast<float>(z)}))
                        return Engine::Vector3{static_cast<float>(x), 0, static_cast<float>(z)};
        }
        return std::nullopt;
    }

    std::shared_ptr<Engine::SilentAudio> sink = std::make_shared<Engine::SilentAudio>();
};

TEST_F(SoundEffectsTest, ARoleButtonTapsAndEachCountdownSecondTicksThenSeekingCalls) {
    LoadGame();
    // A map may count down a single second; three show that every second ticks.
    Engine::Fields::Apply(*Manager().PlayerSeeker(), {{"_countdownSeconds", 3}});
    EXPECT_EQ(sink->TotalPlayed(), 0u);
    Press("seeker");
    Step();
    EXPECT_EQ(Played(GameSound::Button), 1);
    EXPECT_EQ(Played(GameSound::CountdownSecond), 1);
    const int seconds = Seeker::Active()->SecondsLeft();
    ASSERT_GT(seconds, 1);
    StepSeconds(static_cast<float>(seconds) + 0.5f);
    EXPECT_EQ(Played(GameSound::CountdownSecond), seconds);
    EXPECT_EQ(Played(GameSound::SeekingStarts), 1);
}

TEST_F(SoundEffectsTest, ACatchAndAFreeingEachSoundOnce) {
    LoadGame();
    Press("hider");
    // The player's hider waits in grass, out of the seeker's reach, and the counting starts after
    // the catches of the map's bots that start beside the seeker.
    const std::optional<Engine::Vector3> grass = GrassPoint();
    ASSERT_TRUE(grass.has_value());
    Manager().PlayerHider()->GetTransform().SetPosition(*grass + Engine::Vector3{0, 0.5f, 0});
    WaitForSeeking();
    StepSeconds(0.5f);
    ASSERT_FALSE(Manager().IsGameOver());
    sink->Clear();
    Bot().SetCaught(true);
    Step(2);
    EXPECT_EQ(Played(GameSound::Catch), 1);
    Bot().SetCaught(false);
    Step(2);
    EXPECT_EQ(Played(GameSound::Free), 1);
    EXPECT_EQ(Played(GameSound::Catch), 1);
}

TEST_F(SoundEffectsTest, TheMatchEndSoundsTheWinOrTheLossOnce) {
    struct Case {
        const char* role;
        bool caughtPlayer;
        GameSound expected;
    };
    for (const Case& c : {Case{"seeker", false, GameSound::Win}, Case{"hider", true, GameSound::Lose}}) {
        SCOPED_TRACE(c.role);
        // Both cases share one sink. Without this the win of the first pass would still be counted
        // in the second, and the sum of wins and losses would be 2.
        sink->Clear();
        StartMatch(c.role);
        if (c.caughtPlayer) {
            Manager().PlayerHider()->SetCaught(true);
        } else {
            // The seeker wins once the hiders are caught; list entries that no longer hold a hider
            // are passed over.
            for (const auto& h : Manager().Hiders())
                if (h.Get()) h->SetCaught(true);
        }
        Step(5);
        ASSERT_TRUE(Manager().IsGameOver());
        EXPECT_EQ(Manager().LastMatchWon(), c.expected == GameSound::Win);
        EXPECT_EQ(Played(c.expected), 1);
        EXPECT_EQ(Played(GameSound::Win) + Played(GameSound::Lose), 1);
        // Another second of frames after the end, to show that the sound is not repeated while the
        // game stays over.
        Step(60);
        EXPECT_EQ(Played(c.expected), 1);
    }
}

TEST_F(SoundEffectsTest, AHiderSteppingIntoGrassRustlesOnlyDuringTheMatch) {
    LoadGame();
    Hider& player = *Manager().PlayerHider();
    // Before a role is picked nobody is playing: no rustle.
    StepSeconds(1.0f);
    EXPECT_EQ(Played(GameSound::Rustle), 0);

    Press("hider");
    WaitForSeeking();
    sink->Clear();
    const std::optional<Engine::Vector3> grass = GrassPoint();
    ASSERT_TRUE(grass.has_value());
    player.GetTransform().SetPosition(*grass + Engine::Vector3{0, 0.5f, 0});
    StepSeconds(0.5f);
    ASSERT_TRUE(player.GrassDetector()->InGrass());
    ASSERT_GE(Played(GameSound::Rustle), 1);
    // The player's own hider rustles louder than the bots around it (which may be stepping
    // into grass in the same half second).
    const auto& played = sink->Played();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const auto& p) { return p.clip == "rustle" && p.gain == 1.0f; }));
}

}  // namespace
