#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {
    if (sampleRate < 1) throw std::invalid_argument("A sound clip needs a sample rate of 1 Hz or more");
    // NaN becomes silence rather than a burst of noise in the mix.
    for (float& s : _samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

float SoundClip::Seconds() const {
    return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate);
}

}  // namespace Engine
