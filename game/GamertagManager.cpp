/*
 * Hands out names through a randomizer that is built on first request.
 */
#include "game/GamertagManager.h"

std::string GamertagManager::GetRandomGamertag() {
    if (!_randomizer) _randomizer.emplace(_gamertags);
    return _randomizer->GetRandomItem();
}
