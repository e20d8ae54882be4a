/*
 * Synthesize sizes a silent buffer to the latest note end, then AddNote adds the notes into it one
 * after another, shaping an oscillator or noise value by the envelope. One noise state runs
 * through all the notes, so their order affects what the noise sounds like. The sum may exceed
 * -1..1 here; the SoundClip constructor clamps it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Engine {

namespace {
// The two fades multiply, so a note shorter than attack plus release never reaches its full gain.
// With seconds 0.1 and release 0.05, t = 0.075 leaves 0.025 s and gives 0.5.
float Envelope(const Note& note, float t) {
    const float in = note.attack > 0 ? std::min(t / note.attack, 1.0f) : 1.0f;
    const float left = note.seconds - t;
    const float out = note.release > 0 ? std::clamp(left / note.release, 0.0f, 1.0f) : 1.0f;
    return in * out;
}

float Oscillator(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * cycle));
        case Wave::Triangle:
            // Starts at the peak: cycle 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return static_cast<float>(4.0 * std::abs(cycle - 0.5) - 1.0);
        case Wave::Square:
            return cycle < 0.5 ? 1.0f : -1.0f;
        case Wave::Noise:
            break;
    }
    return 0.0f;
}

// xorshift32: noise that is the same on every run and every platform.
float NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void AddNote(const Note& note, int sampleRate, uint32_t& noise, std::vector<float>& out) {
    const auto first = static_cast<size_t>(std::max(0.0f, note.start) * static_cast<float>(sampleRate));
    const auto count = static_cast<size_t>(std::max(0.0f, note.seconds) * static_cast<float>(sampleRate));
    // The 1 Hz floor keeps the ratio's division and the power below well defined.
    const double from = std::max(1.0f, note.fromHz);
    const double ratio = std::max(1.0f, note.toHz) / from;
    double phase = 0;
    float filtered = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float value;
        if (note.wave == Wave::Noise) {
            // Smoothing stops at 0.99 because at 1 the filter would never leave 0.
            filtered += (1.0f - std::clamp(note.smoothing, 0.0f, 0.99f)) * (NextNoise(noise) - filtered);
            value = filtered;
        } else {
            value = Oscillator(note.wave, phase);
            const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            // Phase is accumulated from the current pitch, so the wave stays continuous while
            // gliding. From 440 to 880 Hz, halfway gives 440 * 2^0.5, about 622 Hz.
            phase += from * std::pow(ratio, progress) / sampleRate;
        }
        out[first + i] += value * note.gain * Envelope(note, t);
    }
}
}  // namespace

std::shared_ptr<const SoundClip> Synthesize(std::string name, std::span<const Note> notes, int sampleRate,
                                            uint32_t seed) {
    float end = 0;
    for (const Note& n : notes) end = std::max(end, std::max(0.0f, n.start) + std::max(0.0f, n.seconds));
    // The extra sample keeps the clip non-empty even without notes.
    std::vector<float> samples(static_cast<size_t>(end * static_cast<float>(sampleRate)) + 1, 0.0f);
    // Xorshift never leaves state 0, which would turn the noise into a constant -1.
    uint32_t noise = seed == 0 ? 1 : seed;
    for (const Note& n : notes) AddNote(n, sampleRate, noise, samples);
    return std::make_shared<const SoundClip>(std::move(name), sampleRate, std::move(samples));
}

}  // namespace Engine
