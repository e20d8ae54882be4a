/*
 * Checks sound from the sample arithmetic up to a real device. Clips are mixed by hand into small
 * blocks whose every sample can be worked out, and synthesized notes are checked for length, peak
 * and silence. The last group drives the static Audio service, which passes plays and the
 * effective gain to whichever backend is set: a recording one for most tests, SDL for the device
 * tests. That service is shared by the whole process, so its fixture sets volume, mute and backend
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SdlAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

// The default rate of 100 equals the rate of the mixers below, so one clip sample becomes one
// output sample unless a test asks otherwise.
std::shared_ptr<const SoundClip> Constant(float value, size_t samples, int rate = 100,
                                          std::string name = "c") {
    return std::make_shared<const SoundClip>(std::move(name), rate, std::vector<float>(samples, value));
}

std::vector<float> MixBlock(Mixer& mixer, size_t samples) {
    // The block starts full of 9, a value no mix can give, so a Mix that added to old content or
    // left the tail unwritten would show up.
    std::vector<float> out(samples, 9.0f);
    mixer.Mix(out);
    return out;
}

TEST(Mixer, SumsVoicesClipsTheSumAndDropsFinishedOnes) {
    Mixer mixer(100);
    mixer.Play(Constant(0.5f, 4), 1.0f);
    mixer.Play(Constant(0.25f, 2), 1.0f);
    // Both voices sound for two samples, 0.5 + 0.25 = 0.75, then the longer one goes on alone, and
    // the rest of the block is filled with silence.
    EXPECT_EQ(MixBlock(mixer, 6), (std::vector<float>{0.75f, 0.75f, 0.5f, 0.5f, 0, 0}));
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    mixer.Play(Constant(0.8f, 2), 1.0f);
    mixer.Play(Constant(0.8f, 2), 1.0f);
    // The sum would be 1.6 and is clipped to 1. Clipping applies to the sum, as neither voice is
    // out of range by itself.
    EXPECT_EQ(MixBlock(mixer, 1), std::vector<float>{1.0f});
}

TEST(Mixer, AVoiceGoesOnAcrossBlocks) {
    Mixer mixer(100);
    mixer.Play(Constant(0.5f, 5), 1.0f);
    EXPECT_EQ(MixBlock(mixer, 3), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    // The voice remembers its position: three of its five samples went into the first block, so
    // two are left and the third output is zero.
    EXPECT_EQ(MixBlock(mixer, 3), (std::vector<float>{0.5f, 0.5f, 0}));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(Mixer, GainsScaleAndIgnoredInputsMakeNoVoice) {
    Mixer mixer(100);
    mixer.SetMasterGain(0.5f);
    mixer.Play(Constant(0.8f, 1), 0.5f);
    // Clip, play gain and master gain multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(MixBlock(mixer, 1)[0], 0.2f);

    // No clip, an empty clip, a zero gain and a NaN gain are each turned away at Play, so they
    // take up no voice slot.
    mixer.Play(nullptr, 1.0f);
    mixer.Play(Constant(0.5f, 0), 1.0f);
    mixer.Play(Constant(0.5f, 3), 0.0f);
    mixer.Play(Constant(0.5f, 3), std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    mixer.SetMasterGain(7.0f);
    EXPECT_EQ(mixer.MasterGain(), 1.0f);
}

TEST(Mixer, ABurstBeyondTheVoiceLimitCutsTheOldestShort) {
    Mixer mixer(100);
    mixer.Play(Constant(0.01f, 10, 100, "oldest"), 1.0f);
    // With the first clip this makes one play more than the limit. These clips are silent but
    // still count as voices.
    for (size_t i = 0; i < Mixer::MaxVoices; ++i) mixer.Play(Constant(0.0f, 10), 1.0f);
    EXPECT_EQ(mixer.VoiceCount(), Mixer::MaxVoices);
    // Only the oldest voice made a sound: with it gone the mix is silent.
    EXPECT_EQ(MixBlock(mixer, 1)[0], 0.0f);
}

TEST(Mixer, AClipOfHalfTheRatePlaysTwiceAsLongInterpolated) {
    Mixer mixer(100);
    auto clip = std::make_shared<const SoundClip>("ramp", 50, std::vector<float>{0.0f, 0.5f, 1.0f});
    mixer.Play(clip, 1.0f);
    // At half the mixer's rate the read position moves by half a sample per output: positions 0,
    // 0.5, 1, 1.5 and 2 give the five ramp values, and the sixth output lies past the end.
    EXPECT_EQ(MixBlock(mixer, 6), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1.0f, 0}));
}

TEST(SoundClip, ClampsSamplesAndRefusesABadRate) {
    const SoundClip clip("c", 10, {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f});
    // Out of range samples go to the nearest limit and NaN becomes 0, so a mixer reading the clip
    // meets finite values in -1 to 1.
    EXPECT_EQ(std::vector<float>(clip.Samples().begin(), clip.Samples().end()),
              (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
    // Four samples at 10 per second last 0.4 seconds.
    EXPECT_FLOAT_EQ(clip.Seconds(), 0.4f);
    EXPECT_THROW(SoundClip("c", 0, {}), std::invalid_argument);
}

TEST(Synth, ClipLastsToTheEndOfItsLastNoteWithinItsPeakAndRepeats) {
    // At 1000 samples a second the first note covers about samples 0 to 100 and the second 200 to
    // 300, which leaves a silent stretch between them.
    const Note notes[] = {
        {.wave = Wave::Sine, .start = 0.0f, .seconds = 0.1f, .fromHz = 440, .toHz = 880, .gain = 0.5f},
        {.wave = Wave::Noise, .start = 0.2f, .seconds = 0.1f, .gain = 0.25f, .smoothing = 0.5f},
    };
    auto clip = Synthesize("two", notes, 1000, 7);
    EXPECT_EQ(clip->Name(), "two");
    EXPECT_NEAR(clip->Seconds(), 0.3f, 0.002f);
    float peak = 0;
    float gap = 0;
    const auto samples = clip->Samples();
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        // Ten samples are left out on either side of the gap, so rounding at the edges of the
        // notes cannot upset the check.
        if (i > 110 && i < 190) gap = std::max(gap, std::abs(samples[i]));
    }
    EXPECT_GT(peak, 0.2f);
    // The notes do not overlap, so the peak is bounded by the louder gain, 0.5, and not by the sum
    // of the two.
    EXPECT_LE(peak, 0.5f);
    EXPECT_EQ(gap, 0.0f);
    // The same notes and seed give the same samples.
    auto again = Synthesize("two", notes, 1000, 7);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), again->Samples().begin()));
}

TEST(Synth, EveryWaveStaysWithinItsGainAndFadesToSilence) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Noise}) {
        const Note note{.wave = wave, .seconds = 0.2f, .fromHz = 300, .toHz = 100, .gain = 0.4f};
        auto clip = Synthesize("w", std::span(&note, 1), 8000);
        float peak = 0;
        for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << static_cast<int>(wave);
        // The small allowance covers float rounding; the wave itself must not go over its gain.
        EXPECT_LE(peak, 0.4f + 1e-6f) << static_cast<int>(wave);
        // Ending at exactly zero avoids the click that a sudden stop from a nonzero sample would
        // make.
        EXPECT_EQ(clip->Samples().back(), 0.0f) << static_cast<int>(wave);
    }
}

// The shared service: each test starts from a silent recorder, at full volume, not muted.
class AudioService : public ::testing::Test {
protected:
    AudioService() {
        Audio::SetMuted(false);
        Audio::SetVolume(1.0f);
        Audio::SetBackend(sink);
    }
    // The service outlives the fixture, so its state is put back here even when a test fails half
    // way.
    ~AudioService() override {
        Audio::SetMuted(false);
        Audio::SetVolume(1.0f);
        Audio::SetBackend(nullptr);
    }
    // Member initializers run before the constructor's body, so the sink already exists when it is
    // handed over there.
    std::shared_ptr<SilentAudio> sink = std::make_shared<SilentAudio>();
};

TEST_F(AudioService, PlaysReachTheBackendUnlessMuted) {
    auto beep = Constant(0.1f, 3, 100, "beep");
    Audio::Play(beep, 0.5f);
    Audio::SetMuted(true);
    Audio::Play(beep);
    // Muting reaches the backend as a master gain of 0, apart from the play above being dropped.
    EXPECT_EQ(sink->MasterGain(), 0.0f);
    Audio::SetMuted(false);
    Audio::Play(beep, 3.0f);
    Audio::Play(nullptr);
    Audio::Play(beep, 0.0f);
    // Of the five plays, the muted one, the null clip and the zero gain leave no record. The gain
    // of 3 is recorded as 1.
    ASSERT_EQ(sink->Played().size(), 2u);
    EXPECT_EQ(sink->Played()[0].gain, 0.5f);
    EXPECT_EQ(sink->Played()[1].gain, 1.0f);
    EXPECT_EQ(sink->Count("beep"), 2);
}

TEST_F(AudioService, VolumeIsClampedAndGivenToEveryBackend) {
    Audio::SetVolume(0.25f);
    EXPECT_EQ(sink->MasterGain(), 0.25f);
    Audio::SetVolume(4.0f);
    EXPECT_EQ(Audio::Volume(), 1.0f);
    Audio::SetVolume(-1.0f);
    EXPECT_EQ(Audio::Volume(), 0.0f);
    Audio::SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Audio::Volume(), 0.0f);
    Audio::SetVolume(0.5f);
    Audio::SetMuted(true);
    // A backend set later must be given the current state: 0 while muted, then the remembered
    // volume of 0.5 once the mute ends.
    auto next = std::make_shared<SilentAudio>();
    Audio::SetBackend(next);
    EXPECT_EQ(next->MasterGain(), 0.0f);
    Audio::SetMuted(false);
    EXPECT_EQ(next->MasterGain(), 0.5f);
    EXPECT_TRUE(Audio::Muted() == false && Audio::Volume() == 0.5f);
}

TEST_F(AudioService, TheRecordKeepsTheLatestEntriesAndCountsAll) {
    auto a = Constant(0.1f, 1, 100, "a");
    auto b = Constant(0.1f, 1, 100, "b");
    Audio::Play(a);
    for (size_t i = 0; i < SilentAudio::MaxRecorded; ++i) Audio::Play(b);
    EXPECT_EQ(sink->Played().size(), SilentAudio::MaxRecorded);
    EXPECT_EQ(sink->TotalPlayed(), SilentAudio::MaxRecorded + 1);
    // The play of "a" was the first of MaxRecorded + 1, so it is the one that fell out of the
    // record, though the total still includes it.
    EXPECT_EQ(sink->Count("a"), 0);
}

TEST_F(AudioService, NoAudioDeviceLeavesTheGameSilentWithOneWarning) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(Audio::OpenDevice());
    // The environment is restored before the assertions, since a failing ASSERT returns from the
    // test at once and would leave the bad driver set.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Messages(LogLevel::Warning)[0].rfind("Sound is off: no audio device (", 0), 0u);
    // A failed open must still leave a usable backend, so that the play below needs no check by
    // its caller.
    EXPECT_EQ(Audio::Backend().Name(), "silent");
    Audio::Play(Constant(0.1f, 1));
}

// SDL's disk driver stands in for a sound card: what the device mixed lands in a file.
TEST_F(AudioService, TheDeviceBackendMixesWhatIsPlayed) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("tallgrass-audio-" + std::to_string(getpid()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    const bool opened = Audio::OpenDevice();
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(opened);
    EXPECT_EQ(Audio::Backend().Name(), "SDL audio (disk)");
    // The clip has the device's own rate, so no interpolation takes place and its samples can be
    // looked for as exactly 0.5.
    Audio::Play(Constant(0.5f, 4000, SdlAudio::SampleRate));
    // The device pulls its samples on its own time, so the test has to wait for some to be mixed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The device is closed before the file is read, so that nothing is still writing to it.
    Audio::CloseDevice();
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    // The file is raw float samples. The division drops an incomplete one at the end, and memcpy
    // avoids reading a char buffer through a float pointer.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    EXPECT_NE(std::find(samples.begin(), samples.end(), 0.5f), samples.end());
}

}  // namespace
