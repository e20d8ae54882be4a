#pragma once
// The player's settings, kept in the preferences file beside the level counter: sound, the
// frame-rate overlay, fullscreen and where the map rotation stands, so the next launch goes on
// with the next map. A missing key reads as its default, so files from older versions load.

#include <string_view>

class Settings {
public:
    static constexpr std::string_view kSoundKey = "Sound";
    static constexpr std::string_view kFrameRateKey = "ShowFrameRate";
    static constexpr std::string_view kFullscreenKey = "Fullscreen";
    static constexpr std::string_view kMapRotationKey = "MapRotation";
    static constexpr std::string_view kVolumeKey = "SoundVolume";

    // At launch, once the preferences are read: the sound's mute and volume. (The map rotation
    // is the map manager's to restore: MapManager::RestoreRotation.)
    static void ApplyAtLaunch();

    // Switching the sound also mutes or unmutes the audio at once.
    static bool SoundOn();  // default on
    static void SetSoundOn(bool on);
    // The sound's volume in percent, 0..100 (default 100); a stored value outside is clamped.
    // Setting it changes the audio's volume at once.
    static int VolumePercent();
    static void SetVolumePercent(int percent);
    static bool ShowFrameRate();  // default off
    static void SetShowFrameRate(bool shown);
    static bool Fullscreen();  // default off
    static void SetFullscreen(bool fullscreen);
    // Map loads so far over all launches; negative stored values read as 0. Kept here, written
    // by the map manager at every load.
    static int MapRotation();
    static void SetMapRotation(int loads);
};
