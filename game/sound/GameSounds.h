#pragma once
// The game's sound effects, synthesised once on first use and kept for the whole run.

#include <array>
#include <memory>
#include <string_view>

#include "engine/audio/SoundClip.h"

enum class GameSound { Button, CountdownSecond, SeekingStarts, Catch, Free, Win, Lose, Rustle };

class GameSounds {
public:
    static constexpr size_t Count = 8;
    static const std::shared_ptr<const Engine::SoundClip>& Clip(GameSound sound);
    // The clip's name: "button", "countdown", "seek", "catch", "free", "win", "lose", "rustle".
    static std::string_view Name(GameSound sound);
    static constexpr std::array<GameSound, Count> All{GameSound::Button,        GameSound::CountdownSecond,
                                                      GameSound::SeekingStarts, GameSound::Catch,
                                                      GameSound::Free,          GameSound::Win,
                                                      GameSound::Lose,          GameSound::Rustle};
};
