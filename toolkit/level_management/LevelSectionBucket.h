#pragma once
// A pool of candidate section templates for the procedural draws of section rules. Without
// repetition every section comes once before any comes again; that cycle lives with the
// bucket, so it runs on across every rule, level and world that shares it, and it reorders
// the bucket's own list as it draws.

#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "toolkit/level_management/LevelSection.h"
#include "toolkit/miscellaneous/ArrayRandomizer.h"

namespace Orlemby::LevelManagement {

class LevelSectionBucket final : public Engine::Asset {
public:
    const std::vector<Engine::Ref<LevelSection>>& Sections() const { return _sections; }

    // std::runtime_error "Bucket <name> is empty!" or "Invalid section reference in bucket <name>".
    LevelSection* GetRandomSection();

private:
    friend class LevelAssetLoader;

    bool _allowRepetitionWhenDrawing = false;
    std::vector<Engine::Ref<LevelSection>> _sections;
    std::unique_ptr<Miscellaneous::ArrayRandomizer<Engine::Ref<LevelSection>>> _randomizer;
};

}  // namespace Orlemby::LevelManagement
