/*
 * Open starts the audio subsystem and a device whose callback pulls blocks from the mixer on SDL's
 * thread, while the public methods change that mixer from the caller's thread. SDL holds the
 * device lock during the callback, so taking the same lock here keeps the two apart. A non-zero
 * device id means that this object owes SDL both a close and a subsystem quit.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL.h>
#include <fmt/format.h>

#include <span>

namespace Engine {

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: a tap sounds with the touch
    want.callback = &SdlAudio::Callback;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so the callback can rely on mono floats whatever the
    // hardware uses.
    audio->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio->_device == 0) {
        error = SDL_GetError();
        // The destructor skips its cleanup when the id is 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    audio->_name = fmt::format("SDL audio ({})", driver ? driver : "?");
    // SDL opens devices paused; the callback starts only now, with the object complete.
    SDL_PauseAudioDevice(audio->_device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (_device != 0) {
        // Closing ends the callbacks before the mixer member is destroyed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Callback(void* self, unsigned char* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* samples = reinterpret_cast<float*>(stream);
    // SDL counts bytes: 2048 of them are 512 samples.
    audio->_mixer.Mix(std::span<float>(samples, static_cast<size_t>(bytes) / sizeof(float)));
}

void SdlAudio::Play(std::shared_ptr<const SoundClip> clip, float gain) {
    SDL_LockAudioDevice(_device);
    _mixer.Play(std::move(clip), gain);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudio::StopAll() {
    SDL_LockAudioDevice(_device);
    _mixer.StopAll();
    SDL_UnlockAudioDevice(_device);
}

void SdlAudio::SetMasterGain(float gain) {
    SDL_LockAudioDevice(_device);
    _mixer.SetMasterGain(gain);
    SDL_UnlockAudioDevice(_device);
}

}  // namespace Engine
