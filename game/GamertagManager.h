#pragma once
// A list of player names handed out at random, each once until all were used.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "toolkit/miscellaneous/ArrayRandomizer.h"

class GamertagManager : public Engine::Asset, public Engine::IAuthored {
public:
    // Draws over the asset's own list, which it reorders while the application runs.
    // Throws std::out_of_range when the list is empty.
    std::string GetRandomGamertag();

    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_gamertags", _gamertags); }

private:
    std::vector<std::string> _gamertags;
    std::optional<Orlemby::Miscellaneous::ArrayRandomizer<std::string>> _randomizer;
};
