#pragma once
// The game's one way to make a sound. Everything plays through the current backend: the SDL
// device once a windowed run has opened it, otherwise a SilentAudio (headless runs, tests).
// Volume and mute live here, outside any scene, so they hold across reloads; keeping them
// between runs is the settings' job.
//
//     Audio::Play(clip);           // at full gain
//     Audio::SetMuted(true);       // the pause window's Sound off
//
// Main thread only.

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundClip.h"

namespace Engine {

class Audio {
public:
    // Windowed runs: opens the default output device. Without one (no driver, no device) the
    // game goes on silent, with one warning in the log; false then.
    static bool OpenDevice();
    // Back to a silent backend; sounds in flight stop. Before the window closes SDL.
    static void CloseDevice();

    static IAudioBackend& Backend();
    // nullptr restores a fresh SilentAudio. The backend takes the current volume and mute.
    static void SetBackend(std::shared_ptr<IAudioBackend> backend);

    // gain 0..1 scales this one sound. Nothing reaches the backend while muted; a null clip or
    // a gain of 0 (or NaN) is ignored.
    static void Play(const std::shared_ptr<const SoundClip>& clip, float gain = 1.0f);
    static void StopAll();

    // Muting silences sounds already playing too; unmuting restores the volume.
    static void SetMuted(bool muted);
    static bool Muted();
    // 0..1, clamped; 1 by default.
    static void SetVolume(float volume);
    static float Volume();
};

}  // namespace Engine
