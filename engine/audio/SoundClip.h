#pragma once
// A short mono sound held in memory: samples in -1..1 at a sample rate. Clips are shared
// (std::shared_ptr<const SoundClip>) between whoever made them and the voices playing them, so
// a clip outlives every voice that reads it.

#include <span>
#include <string>
#include <vector>

namespace Engine {

class SoundClip {
public:
    // std::invalid_argument for a sample rate below 1 Hz. Samples are clamped into -1..1.
    SoundClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    std::span<const float> Samples() const { return _samples; }
    float Seconds() const;

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
};

}  // namespace Engine
