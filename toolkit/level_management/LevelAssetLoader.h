#pragma once
// Loads the level-management data assets (worlds, level groups, buckets) from JSON files.
//
// A world file names its groups, and rules name their buckets, by file paths relative to the
// referring file; every file is loaded once per loader, so assets that share a bucket share its
// draws. Section templates are named by their scene object's name, or null for an unset
// reference. Field names are the assets' own (`_introductoryLevelGroups`, `_drawsCount`, ...);
// a group file says which group it is with "type": "SequentialLevelGroup" or
// "RangedLevelGroup". An asset is named after its file's stem.
//
//     {"_name": "Meadow", "_introductoryLevelGroups": ["groups/intro.json"],
//      "_loopableLevelGroups": ["groups/loop.json"],
//      "_wrapper": {"_prependAdditionalRules": true,
//                   "_prependRule": {"_rules": [{"_section": "Start"}]}}}
//
// References are relative paths that stay inside the asset folder, the folder of the file
// the caller asked for: an absolute path or one that climbs out with ".." is refused.
//
// Any fault (unreadable file, bad JSON, unknown field, wrong type, unknown section name, a
// number out of range, a count beyond its bound) throws LevelAssetError naming the file and
// the field; no other error leaves the loader.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/level_management/ALevelGroup.h"
#include "toolkit/level_management/LevelSectionBucket.h"
#include "toolkit/level_management/World.h"

namespace Engine {
class Scene;
}

namespace Orlemby::LevelManagement {

class LevelAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelAssetLoader final {
public:
    // The template of a name, or nullptr when there is none.
    using SectionLookup = std::function<LevelSection*(std::string_view name)>;
    // A file's text, or nothing when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

    // Without a reader the files are read from disk.
    explicit LevelAssetLoader(SectionLookup sections, FileReader reader = {});

    // Templates by the name of their scene object among the scene's objects, inactive ones too.
    static SectionLookup SectionsOf(Engine::Scene& scene);

    std::shared_ptr<World> LoadWorld(const std::filesystem::path& file);
    std::shared_ptr<ALevelGroup> LoadGroup(const std::filesystem::path& file);
    std::shared_ptr<LevelSectionBucket> LoadBucket(const std::filesystem::path& file);

private:
    struct Where;

    void ReadRule(const nlohmann::json& value, const Where& where, LevelRule& rule, bool warnWhenEmpty);
    void ReadSectionRule(const nlohmann::json& value, const Where& where, LevelSectionRule& rule);
    void ReadWrapper(const nlohmann::json& value, const Where& where, LevelWrapperRule& wrapper);
    Engine::Ref<LevelSection> ReadSection(const nlohmann::json& value, const Where& where);
    std::shared_ptr<LevelSectionBucket> ReadBucketReference(const nlohmann::json& value, const Where& where);
    std::shared_ptr<ALevelGroup> ReadGroupReference(const nlohmann::json& value, const Where& where);

    std::shared_ptr<World> LoadWorldAt(const Where& where);
    std::shared_ptr<ALevelGroup> LoadGroupAt(const Where& where);
    std::shared_ptr<LevelSectionBucket> LoadBucketAt(const Where& where);
    Where Resolve(const nlohmann::json& reference, const Where& from) const;
    nlohmann::json Parse(const std::filesystem::path& file) const;

    SectionLookup _sections;
    FileReader _reader;
    std::map<std::string, std::shared_ptr<Engine::Asset>> _loaded;
};

}  // namespace Orlemby::LevelManagement
