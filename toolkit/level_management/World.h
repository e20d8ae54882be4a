#pragma once
// A world: introductory level groups played once, then loopable level groups repeated for
// ever, and a wrapper around every level. Any non-negative index is accepted.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "toolkit/level_management/ALevelGroup.h"
#include "toolkit/level_management/ILevelProvider.h"
#include "toolkit/level_management/LevelWrapperRule.h"

namespace Orlemby::LevelManagement {

class World final : public Engine::Asset, public ILevelProvider {
public:
    const std::string& Name() const { return _name; }
    // Unset group entries count as zero levels.
    int IntroductoryLevelsCount() const;
    int LoopableLevelsCount() const;
    int LevelsCount() const override { return IntroductoryLevelsCount() + LoopableLevelsCount(); }
    const std::string& LevelCountInfo() const { return _levelCountInfo; }

    // Order: world prepend, group prepend, the rule's sections, group append, world append.
    // A negative index throws std::out_of_range("Invalid levelIndex: i"); an index past the
    // introductory levels of a world without loopable levels throws std::runtime_error.
    // The world's own wrapper has no guard: its errors reach the caller.
    void GetLevelNonAlloc(int levelIndex, SectionList& result) override;

private:
    friend class LevelAssetLoader;

    // The authoring summary of the counts.
    void Refresh();

    std::string _name = "New World";
    std::vector<std::shared_ptr<ALevelGroup>> _introductoryLevelGroups;
    std::vector<std::shared_ptr<ALevelGroup>> _loopableLevelGroups;
    LevelWrapperRule _wrapper;
    std::string _levelCountInfo = "Total Level Count: -";
};

}  // namespace Orlemby::LevelManagement
