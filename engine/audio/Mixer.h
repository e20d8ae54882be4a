#pragma once
// Sums the voices now playing into a block of mono float samples. A plain object without a
// device or a lock: the SDL backend calls it from its audio thread under SDL's device lock,
// tests call it directly.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace Engine {

class Mixer {
public:
    // Voices beyond this cut the oldest one short: a burst of effects never grows the mix.
    static constexpr size_t MaxVoices = 16;

    // sampleRate: the output's samples per second (std::invalid_argument below 1).
    explicit Mixer(int sampleRate);

    // Starts a voice from the clip's first sample; gain 0..1 (clamped). A null or empty clip,
    // or a gain of 0 or NaN, is ignored.
    void Play(std::shared_ptr<const SoundClip> clip, float gain);
    void StopAll() { _voices.clear(); }
    // Scales everything mixed from now on (volume and mute); 0..1, clamped.
    void SetMasterGain(float gain);
    float MasterGain() const { return _masterGain; }

    // Writes the next out.size() samples (overwriting out), clipped into -1..1; voices that
    // reach their clip's end are dropped. A clip of another sample rate is stepped through
    // at its own rate (linear interpolation).
    void Mix(std::span<float> out);
    size_t VoiceCount() const { return _voices.size(); }
    int SampleRate() const { return _sampleRate; }

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        float gain;
        double position;  // in the clip's samples
        double step;      // clip samples per output sample
    };
    // Adds one voice into out; false once it has played its last sample.
    static bool MixVoice(Voice& voice, std::span<float> out, float masterGain);

    int _sampleRate;
    float _masterGain = 1.0f;
    std::vector<Voice> _voices;
};

}  // namespace Engine
