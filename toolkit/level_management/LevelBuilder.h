#pragma once
// Turns a level index into a row of live section instances: asks the world for the templates,
// disposes of the previous level, makes the new instances and hands them to the positioner
// component on the same scene object. It holds one level at a time.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "toolkit/level_management/ILevelPositioner.h"
#include "toolkit/level_management/LevelFactory.h"
#include "toolkit/level_management/World.h"

namespace Orlemby::LevelManagement {

class LevelBuilder final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_world", _world);
        v.Field("_poolLevelSections", _poolLevelSections);
    }

    // Raised at the end of every Build with the level index; Level() is filled and placed.
    Engine::Sink<int> OnLevelBuilt() { return _onLevelBuilt; }

    const std::shared_ptr<World>& GetWorld() const { return _world; }
    void SetWorld(std::shared_ptr<World> world) { _world = std::move(world); }
    // The current instances in level order (empty before the first build).
    const SectionList& Level() const { return _level; }

    // Without a world or a positioner it throws std::logic_error and changes nothing. An error of
    // the world ends the build before anything is disposed: Level() is then empty, the previous
    // instances stay, OnLevelBuilt is not raised.
    void Build(int levelIndex);

protected:
    void Created() override;

private:
    Engine::Event<int> _onLevelBuilt;
    std::shared_ptr<World> _world;
    bool _poolLevelSections = true;
    ILevelPositioner* _levelPositioner = nullptr;
    std::optional<LevelFactory> _levelFactory;
    SectionList _sectionTemplates;
    SectionList _level;
};

}  // namespace Orlemby::LevelManagement
