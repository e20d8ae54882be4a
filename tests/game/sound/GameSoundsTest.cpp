// The game's effects are synthesised: each is short, audible, within range and its own sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/sound/GameSounds.h"

namespace {

TEST(GameSounds, EveryEffectIsAShortAudibleClipOfItsOwn) {
    std::set<std::string> names;
    for (GameSound sound : GameSounds::All) {
        const auto& clip = GameSounds::Clip(sound);
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        EXPECT_EQ(clip->Name(), GameSounds::Name(sound));
        names.insert(clip->Name());
        EXPECT_GT(clip->Seconds(), 0.03f);
        EXPECT_LT(clip->Seconds(), 1.5f);
        float peak = 0;
        for (float s : clip->Samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        // Starts and ends near silence: no click at either end.
        EXPECT_LT(std::abs(clip->Samples().front()), 0.05f);
        EXPECT_LT(std::abs(clip->Samples().back()), 0.05f);
        // Made once: the same clip on every call.
        EXPECT_EQ(GameSounds::Clip(sound).get(), clip.get());
    }
    EXPECT_EQ(names.size(), GameSounds::Count);
}

TEST(GameSounds, AValueOutsideTheListIsRefused) {
    EXPECT_THROW(GameSounds::Clip(static_cast<GameSound>(GameSounds::Count)), std::out_of_range);
    EXPECT_THROW(GameSounds::Name(static_cast<GameSound>(-1)), std::out_of_range);
}

}  // namespace
