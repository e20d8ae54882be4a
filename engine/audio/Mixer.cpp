/*
 * Play appends a voice per accepted sound, and Mix moves the voices through one output block at a
 * time, so a voice's fractional position carries over from block to block. Voices stay in start
 * order, which makes the front one the oldest. Nothing here locks, so callers must keep these
 * calls from overlapping.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

Mixer::Mixer(int sampleRate) : _sampleRate(sampleRate) {
    if (sampleRate < 1) throw std::invalid_argument("A mixer needs a sample rate of 1 Hz or more");
    _voices.reserve(MaxVoices);
}

void Mixer::Play(std::shared_ptr<const SoundClip> clip, float gain) {
    if (!clip || clip->Samples().empty() || !(gain > 0.0f)) return;
    if (_voices.size() >= MaxVoices) _voices.erase(_voices.begin());
    // A 22050 Hz clip on a 44100 Hz mixer steps by 0.5, so every second output falls halfway
    // between two clip samples.
    const double step = static_cast<double>(clip->SampleRate()) / _sampleRate;
    _voices.push_back({std::move(clip), std::clamp(gain, 0.0f, 1.0f), 0.0, step});
}

void Mixer::SetMasterGain(float gain) {
    _masterGain = std::clamp(gain, 0.0f, 1.0f);
}

bool Mixer::MixVoice(Voice& voice, std::span<float> out, float masterGain) {
    const std::span<const float> samples = voice.clip->Samples();
    // Play turned away empty clips, so the subtraction can't wrap around.
    const double last = static_cast<double>(samples.size() - 1);
    const float gain = voice.gain * masterGain;
    for (float& o : out) {
        if (voice.position > last) return false;
        const auto i = static_cast<size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(i));
        // The last sample has no successor, so it is held rather than read past the end.
        const float next = i + 1 < samples.size() ? samples[i + 1] : samples[i];
        o += gain * (samples[i] + (next - samples[i]) * frac);
        voice.position += voice.step;
    }
    return voice.position <= last;
}

void Mixer::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::erase_if(_voices, [&](Voice& v) { return !MixVoice(v, out, _masterGain); });
    // Clamping waits for the full sum, so that opposite samples can cancel first.
    for (float& o : out) o = std::clamp(o, -1.0f, 1.0f);
}

}  // namespace Engine
