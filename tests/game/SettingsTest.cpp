// The player's settings live in the preferences file: they survive a restart (the file read
// afresh), and a file written before the settings existed still loads with its level intact.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/platform/Prefs.h"
#include "game/MapManager.h"
#include "game/Settings.h"
#include "tests/support/SceneTest.h"

namespace {

using SettingsTest = TestSupport::SceneTest;

// One on/off setting as plain function pointers, with the value expected when nothing is stored.
// Another flag needs only another row in the table; the name serves failure messages.
struct Flag {
    const char* name;
    bool (*get)();
    void (*set)(bool);
    bool byDefault;
};

TEST_F(SettingsTest, EachSettingSurvivesARestartAndReadsItsDefaultWhenMissing) {
    const Flag flags[] = {{"sound", &Settings::SoundOn, &Settings::SetSoundOn, true},
                          {"frame rate", &Settings::ShowFrameRate, &Settings::SetShowFrameRate, false},
                          {"fullscreen", &Settings::Fullscreen, &Settings::SetFullscreen, false}};
    for (const Flag& f : flags) {
        EXPECT_EQ(f.get(), f.byDefault) << f.name;
        // The opposite of the default is written because a lost write would otherwise go
        // unnoticed, the default reading back the same.
        f.set(!f.byDefault);
        Engine::Prefs::Reload();
        EXPECT_EQ(f.get(), !f.byDefault) << f.name;
        // A stored value equal to the default must also replace the earlier one.
        f.set(f.byDefault);
        Engine::Prefs::Reload();
        EXPECT_EQ(f.get(), f.byDefault) << f.name;
    }
    Settings::SetMapRotation(7);
    Engine::Prefs::Reload();
    EXPECT_EQ(Settings::MapRotation(), 7);
}

TEST_F(SettingsTest, AnOlderFileLoadsWithDefaultsAndKeepsTheLevel) {
    { std::ofstream(Engine::Prefs::FilePath()) << R"({"Level": 4})"; }
    // The temporary stream is destroyed at the end of its statement, so the text is flushed and
    // closed before this reads it.
    Engine::Prefs::Reload();
    EXPECT_TRUE(Settings::SoundOn());
    EXPECT_FALSE(Settings::ShowFrameRate());
    EXPECT_FALSE(Settings::Fullscreen());
    EXPECT_EQ(Settings::MapRotation(), 0);
    Settings::SetSoundOn(false);
    Engine::Prefs::Reload();
    // The fallback of 1 differs from the stored 4, so a level lost when the sound was saved would
    // show.
    EXPECT_EQ(Engine::Prefs::GetInt("Level", 1), 4);
    EXPECT_FALSE(Settings::SoundOn());
}

TEST_F(SettingsTest, LaunchAppliesTheSoundAndTheMapRotation) {
    // The reload count is static and outlives the test, so it is put back at the end.
    const int before = MapManager::ReloadCount();
    Settings::SetSoundOn(false);
    Settings::SetMapRotation(5);
    Engine::Prefs::Reload();
    Settings::ApplyAtLaunch();
    MapManager::RestoreRotation();
    EXPECT_TRUE(Engine::Audio::Muted());
    EXPECT_EQ(MapManager::ReloadCount(), 5);
    // The setter reaches the audio at once, with no call to ApplyAtLaunch, and leaves it unmuted
    // for later tests.
    Settings::SetSoundOn(true);
    EXPECT_FALSE(Engine::Audio::Muted());
    MapManager::SetReloadCount(before);
}

TEST_F(SettingsTest, TheVolumeSurvivesARestartAndIsAppliedAtLaunch) {
    EXPECT_EQ(Settings::VolumePercent(), 100);
    Settings::SetVolumePercent(40);
    EXPECT_FLOAT_EQ(Engine::Audio::Volume(), 0.4f);
    // Moves the engine's volume away from 0.4, so that finding 0.4 again after ApplyAtLaunch
    // proves it came from the stored percentage and not from the setter above.
    Engine::Audio::SetVolume(1.0f);
    Engine::Prefs::Reload();
    EXPECT_EQ(Settings::VolumePercent(), 40);
    Settings::ApplyAtLaunch();
    EXPECT_FLOAT_EQ(Engine::Audio::Volume(), 0.4f);
    // A hand-edited value outside the range is clamped, not a reason to drop the file.
    struct Case {
        int stored, read;
    };
    for (const Case c : {Case{250, 100}, Case{-5, 0}}) {
        // Writing the key directly goes round SetVolumePercent, so the clamping has to happen on
        // reading: 250 gives 100 and -5 gives 0.
        Engine::Prefs::SetInt(Settings::kVolumeKey, c.stored);
        EXPECT_EQ(Settings::VolumePercent(), c.read) << c.stored;
    }
    Settings::SetVolumePercent(100);
    EXPECT_FLOAT_EQ(Engine::Audio::Volume(), 1.0f);
}

TEST_F(SettingsTest, ANegativeRotationReadsAsTheFirstMap) {
    // Stored past the setter, so the getter itself has to turn -3 into 0.
    Engine::Prefs::SetInt(Settings::kMapRotationKey, -3);
    EXPECT_EQ(Settings::MapRotation(), 0);
}

}  // namespace
