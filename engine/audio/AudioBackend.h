#pragma once
// Where sounds go: the SDL device in a window, a silent recorder in headless runs and tests.
// Called on the main thread only (through Audio).

#include <memory>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace Engine {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts the clip now, mixed over what plays; gain 0..1.
    virtual void Play(std::shared_ptr<const SoundClip> clip, float gain) = 0;
    virtual void StopAll() = 0;
    // Volume and mute together, 0..1; applies to sounds already playing.
    virtual void SetMasterGain(float gain) = 0;
    // "SDL audio (pulseaudio)", "silent": for the log.
    virtual std::string_view Name() const = 0;
};

}  // namespace Engine
