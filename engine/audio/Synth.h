#pragma once
// Makes short sound clips from notes: a waveform gliding between two pitches under a linear
// attack and release. Enough for interface blips, chimes and soft noise; no sound files needed.
//
//     const Note chime[] = {{.wave = Wave::Sine, .seconds = 0.1f, .fromHz = 880, .toHz = 880}};
//     auto clip = Synthesize("chime", chime);

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/SoundClip.h"

namespace Engine {

enum class Wave { Sine, Triangle, Square, Noise };

struct Note {
    Wave wave = Wave::Sine;
    float start = 0.0f;      // seconds into the clip
    float seconds = 0.1f;    // length, attack and release included
    float fromHz = 440.0f;   // pitch at the start; ignored by Noise
    float toHz = 440.0f;     // pitch at the end (an exponential glide)
    float gain = 0.5f;       // peak, 0..1
    float attack = 0.005f;   // seconds of fade in
    float release = 0.05f;   // seconds of fade out at the end
    float smoothing = 0.0f;  // Noise only: 0 white, towards 1 duller (a one-pole low-pass)
};

// A clip as long as its last note, the notes summed (and clipped into -1..1). Noise is drawn
// from the seed, so a clip is the same on every run.
std::shared_ptr<const SoundClip> Synthesize(std::string name, std::span<const Note> notes,
                                            int sampleRate = 44100, uint32_t seed = 1);

}  // namespace Engine
