/*
 * Builds each effect from a short list of notes and hands the finished clips out by enum value.
 * Clip drives the work: its first call walks GameSounds::All, gets the notes from Recipe and the
 * label from Name, and passes both to Engine::Synthesize. Later calls only look up the stored
 * array. Name and Clip both go through Index, so the enum's order, the name table and the clip
 * array have to agree.
 */
#include "game/sound/GameSounds.h"

#include <stdexcept>
#include <vector>

#include "engine/audio/Synth.h"

using Engine::Note;
using Engine::Wave;

namespace {
// Pitches of the chimes (equal temperament).
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f;
constexpr float G4 = 392.0f, Eb4 = 311.13f, C4 = 261.63f;

// A note of steady pitch: fromHz and toHz are equal, so it doesn't glide. Attack and release stay
// at Note's defaults.
Note Tone(Wave wave, float start, float seconds, float hz, float gain) {
    return {.wave = wave, .start = start, .seconds = seconds, .fromHz = hz, .toHz = hz, .gain = gain};
}

// Notes with no start given keep Note's default, so the layers of SeekingStarts and Catch share
// one start time.
std::vector<Note> Recipe(GameSound sound) {
    switch (sound) {
        case GameSound::Button:  // a soft tap
            return {{.wave = Wave::Sine,
                     .seconds = 0.06f,
                     .fromHz = 880,
                     .toHz = 620,
                     .gain = 0.35f,
                     .attack = 0.002f,
                     .release = 0.04f}};
        case GameSound::CountdownSecond:  // a wooden tick
            return {{.wave = Wave::Triangle,
                     .seconds = 0.09f,
                     .fromHz = 700,
                     .toHz = 640,
                     .gain = 0.4f,
                     .attack = 0.002f,
                     .release = 0.07f}};
        case GameSound::SeekingStarts:  // a rising call
            return {{.wave = Wave::Square,
                     .seconds = 0.35f,
                     .fromHz = 330,
                     .toHz = 880,
                     .gain = 0.12f,
                     .attack = 0.01f,
                     .release = 0.12f},
                    {.wave = Wave::Sine,
                     .seconds = 0.35f,
                     .fromHz = 330,
                     .toHz = 880,
                     .gain = 0.3f,
                     .attack = 0.01f,
                     .release = 0.12f}};
        case GameSound::Catch:  // a falling buzz with a snap
            return {{.wave = Wave::Noise, .seconds = 0.04f, .gain = 0.3f, .attack = 0.001f, .release = 0.03f},
                    {.wave = Wave::Square,
                     .seconds = 0.25f,
                     .fromHz = 520,
                     .toHz = 220,
                     .gain = 0.15f,
                     .attack = 0.004f,
                     .release = 0.1f}};
        case GameSound::Free:  // three quick rising notes
            // Each note starts 0.08 s after the last but sounds for 0.09 s, so neighbours overlap
            // by 0.01 s and leave no gap.
            return {Tone(Wave::Sine, 0.0f, 0.09f, C5, 0.35f), Tone(Wave::Sine, 0.08f, 0.09f, E5, 0.35f),
                    Tone(Wave::Sine, 0.16f, 0.16f, G5, 0.35f)};
        case GameSound::Win:  // a bright arpeggio
            // The closing C6 has a quieter C5 an octave below it; both run from 0.36 s to 0.86 s.
            return {Tone(Wave::Triangle, 0.0f, 0.14f, C5, 0.4f), Tone(Wave::Triangle, 0.12f, 0.14f, E5, 0.4f),
                    Tone(Wave::Triangle, 0.24f, 0.14f, G5, 0.4f), Tone(Wave::Triangle, 0.36f, 0.5f, C6, 0.4f),
                    Tone(Wave::Sine, 0.36f, 0.5f, C5, 0.2f)};
        case GameSound::Lose:  // three slow falling notes
            // The last note sags from 261.63 Hz to about 245.9 Hz (C4 * 0.94) while it fades.
            return {Tone(Wave::Triangle, 0.0f, 0.22f, G4, 0.4f),
                    Tone(Wave::Triangle, 0.2f, 0.22f, Eb4, 0.4f),
                    {.wave = Wave::Triangle,
                     .start = 0.4f,
                     .seconds = 0.6f,
                     .fromHz = C4,
                     .toHz = C4 * 0.94f,
                     .gain = 0.4f,
                     .release = 0.4f}};
        case GameSound::Rustle:  // dull noise, swelling and fading like leaves brushed aside
            return {{.wave = Wave::Noise,
                     .seconds = 0.3f,
                     .gain = 0.25f,
                     .attack = 0.08f,
                     .release = 0.2f,
                     .smoothing = 0.85f}};
    }
    // Reached only by a value outside the enum, since every enumerator returns above.
    throw std::out_of_range("Unknown game sound");
}

// Enumerators count up from 0, so Button is 0 and Rustle is 7; a value of 8 or more throws before
// it can index an array.
size_t Index(GameSound sound) {
    const auto i = static_cast<size_t>(sound);
    if (i >= GameSounds::Count) throw std::out_of_range("Unknown game sound");
    return i;
}
}  // namespace

std::string_view GameSounds::Name(GameSound sound) {
    // In the order of the enum: a new sound needs its name at the same position, and Count raised
    // with it.
    static constexpr std::array<std::string_view, Count> names{"button", "countdown", "seek", "catch",
                                                               "free",   "win",       "lose", "rustle"};
    return names[Index(sound)];
}

const std::shared_ptr<const Engine::SoundClip>& GameSounds::Clip(GameSound sound) {
    // A function-local static, so the lambda runs once even if several threads call first. Callers
    // get a reference into this array, which stays valid until static objects are destroyed.
    static const std::array<std::shared_ptr<const Engine::SoundClip>, Count> clips = [] {
        std::array<std::shared_ptr<const Engine::SoundClip>, Count> made;
        for (GameSound s : All) made[Index(s)] = Engine::Synthesize(std::string(Name(s)), Recipe(s));
        return made;
    }();
    return clips[Index(sound)];
}
