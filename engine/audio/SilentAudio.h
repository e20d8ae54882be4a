#pragma once
// The backend of headless runs and tests: plays nothing and records what it was asked to play,
// so a test can check that every sound event reaches the sink. The record is bounded: a long
// headless run keeps only the latest entries (and a count of all).

#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace Engine {

struct PlayedSound {
    std::string clip;  // the clip's name
    float gain;        // as given to the backend, volume applied
};

class SilentAudio final : public IAudioBackend {
public:
    static constexpr size_t MaxRecorded = 1024;

    void Play(std::shared_ptr<const SoundClip> clip, float gain) override;
    void StopAll() override {}
    void SetMasterGain(float gain) override { _masterGain = gain; }
    std::string_view Name() const override { return "silent"; }

    const std::deque<PlayedSound>& Played() const { return _played; }
    // How often a clip of this name was played among the recorded entries.
    int Count(std::string_view clip) const;
    size_t TotalPlayed() const { return _total; }
    float MasterGain() const { return _masterGain; }
    void Clear();

private:
    std::deque<PlayedSound> _played;
    size_t _total = 0;
    float _masterGain = 1.0f;
};

}  // namespace Engine
