/*
 * Reads and writes the settings straight through the preferences and keeps no copy of its own. The
 * sound and volume setters reach the audio engine first, so it is brought in line even when the
 * stored value needs no write.
 */
#include "game/Settings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/platform/Prefs.h"

namespace {
bool GetFlag(std::string_view key, bool defaultValue) {
    return Engine::Prefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

// Written only on a change, so reading a setting never touches the file.
void SetFlag(std::string_view key, bool value) {
    // HasKey makes a first explicit choice count even if it equals the default: with no key
    // stored, SetSoundOn(true) still writes 1.
    if (Engine::Prefs::HasKey(key) && GetFlag(key, !value) == value) return;
    Engine::Prefs::SetInt(key, value ? 1 : 0);
}
}  // namespace

void Settings::ApplyAtLaunch() {
    Engine::Audio::SetMuted(!SoundOn());
    Engine::Audio::SetVolume(static_cast<float>(VolumePercent()) / 100.0f);
}

bool Settings::SoundOn() {
    return GetFlag(kSoundKey, true);
}
void Settings::SetSoundOn(bool on) {
    Engine::Audio::SetMuted(!on);
    SetFlag(kSoundKey, on);
}
int Settings::VolumePercent() {
    return std::clamp(Engine::Prefs::GetInt(kVolumeKey, 100), 0, 100);
}
void Settings::SetVolumePercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    Engine::Audio::SetVolume(static_cast<float>(percent) / 100.0f);
    // Compares with the raw stored value, so a stored 150 is overwritten by 100 although
    // VolumePercent() already reads 100.
    if (Engine::Prefs::HasKey(kVolumeKey) && Engine::Prefs::GetInt(kVolumeKey) == percent) return;
    Engine::Prefs::SetInt(kVolumeKey, percent);
}
bool Settings::ShowFrameRate() {
    return GetFlag(kFrameRateKey, false);
}
void Settings::SetShowFrameRate(bool shown) {
    SetFlag(kFrameRateKey, shown);
}
bool Settings::Fullscreen() {
    return GetFlag(kFullscreenKey, false);
}
void Settings::SetFullscreen(bool fullscreen) {
    SetFlag(kFullscreenKey, fullscreen);
}
int Settings::MapRotation() {
    return std::max(0, Engine::Prefs::GetInt(kMapRotationKey, 0));
}
void Settings::SetMapRotation(int loads) {
    Engine::Prefs::SetInt(kMapRotationKey, std::max(0, loads));
}
