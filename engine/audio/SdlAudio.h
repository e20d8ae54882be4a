#pragma once
// The real backend: one SDL audio device (mono float samples, SDL converts to what the
// hardware takes) fed by a Mixer from SDL's audio thread. Play and the gain take SDL's device
// lock, so the mixer is never touched by two threads at once.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

namespace Engine {

class SdlAudio final : public IAudioBackend {
public:
    static constexpr int SampleRate = 44100;

    // Opens the default output device and starts it. nullptr, with the reason in error, when
    // SDL has no audio driver or no device (a server without sound, a container).
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(std::shared_ptr<const SoundClip> clip, float gain) override;
    void StopAll() override;
    void SetMasterGain(float gain) override;
    std::string_view Name() const override { return _name; }

private:
    SdlAudio() : _mixer(SampleRate) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    Mixer _mixer;
    unsigned _device = 0;
    std::string _name;
};

}  // namespace Engine
