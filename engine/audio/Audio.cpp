/*
 * Forwards sound calls to a backend kept, with the mute flag and volume, in the current context's
 * state. Changing any of the three pushes one combined master gain to the backend, while a clip's
 * own gain travels separately with its play call.
 */
#include "engine/audio/Audio.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/SdlAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
struct AudioState {
    std::shared_ptr<IAudioBackend> backend = std::make_shared<SilentAudio>();
    bool muted = false;
    float volume = 1.0f;
    // Muting leaves volume alone: at 0.6 this gives 0 while muted and 0.6 again afterwards.
    float MasterGain() const { return muted ? 0.0f : volume; }
};
AudioState& State() {
    return Context::Current().Get<AudioState>();
}
}  // namespace

bool Audio::OpenDevice() {
    std::string error;
    std::unique_ptr<SdlAudio> device = SdlAudio::Open(error);
    if (!device) {
        Log::Warning(
            fmt::format("Sound is off: no audio device ({})", error.empty() ? "unknown reason" : error));
        SetBackend(nullptr);
        return false;
    }
    // Logged before the move below, which leaves device null.
    Log::Info(fmt::format("Sound through {}", device->Name()));
    SetBackend(std::move(device));
    return true;
}

void Audio::CloseDevice() {
    SetBackend(nullptr);
}

IAudioBackend& Audio::Backend() {
    return *State().backend;
}

void Audio::SetBackend(std::shared_ptr<IAudioBackend> backend) {
    AudioState& s = State();
    // Never left null, because the other methods dereference it unchecked.
    s.backend = backend ? std::move(backend) : std::make_shared<SilentAudio>();
    s.backend->SetMasterGain(s.MasterGain());
}

void Audio::Play(const std::shared_ptr<const SoundClip>& clip, float gain) {
    const AudioState& s = State();
    // Written as !(gain > 0) so that NaN is rejected too; gain <= 0 would let it through.
    if (!clip || s.muted || !(gain > 0.0f)) return;
    s.backend->Play(clip, std::clamp(gain, 0.0f, 1.0f));
}

void Audio::StopAll() {
    State().backend->StopAll();
}

void Audio::SetMuted(bool muted) {
    AudioState& s = State();
    s.muted = muted;
    s.backend->SetMasterGain(s.MasterGain());
}

bool Audio::Muted() {
    return State().muted;
}

void Audio::SetVolume(float volume) {
    AudioState& s = State();
    // NaN keeps the previous volume, since clamp would pass it on; 1.7 becomes 1.
    s.volume = std::isnan(volume) ? s.volume : std::clamp(volume, 0.0f, 1.0f);
    s.backend->SetMasterGain(s.MasterGain());
}

float Audio::Volume() {
    return State().volume;
}

}  // namespace Engine
