/*
 * Turns JSON documents into linked worlds, level groups and section buckets. Each public Load
 * splits its path into a folder and a file name, and its At counterpart looks in _loaded, parses
 * the text, checks the fields and reads the nested values. References lead from a world to its
 * groups and from their rules to buckets; a bucket names no further file, so the chain ends there.
 * A Where goes down with the values, giving both the text of an error and the base for relative
 * paths. An asset enters _loaded only once it is fully read.
 */
#include "toolkit/level_management/LevelAssetLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/RegularFile.h"
#include "toolkit/level_management/RangedLevelGroup.h"
#include "toolkit/level_management/SequentialLevelGroup.h"

namespace Orlemby::LevelManagement {

namespace fs = std::filesystem;
using nlohmann::json;

// Where a value sits: its file and the path of fields down to it. References are resolved
// inside the asset folder: the folder of the file the caller asked for.
struct LevelAssetLoader::Where {
    fs::path file;
    std::string field;
    fs::path folder;
    // The base for references found in this file: Resolve joins them to its parent path. It is
    // kept apart from file so that climbing above folder shows up as a leading "..".
    fs::path inFolder;  // file, relative to folder

    // Starts with an empty field path, so field names in errors begin afresh in each referenced
    // file.
    static Where Of(const fs::path& folder, const fs::path& inFolder) {
        return {(folder / inFolder).lexically_normal(), {}, folder, inFolder};
    }
    // Returns a longer copy and leaves this one as it is, so one Where can serve all fields of an
    // object. Field("_wrapper").Field("_prependRule") gives "_wrapper._prependRule";
    // Field("_rules").Item(0) gives "_rules[0]".
    Where Field(std::string_view name) const {
        return {file, field.empty() ? std::string(name) : field + "." + std::string(name), folder, inFolder};
    }
    Where Item(size_t index) const { return {file, fmt::format("{}[{}]", field, index), folder, inFolder}; }
    // Builds "file: field: problem" and drops the field part when the fault concerns the whole
    // document. The readers rely on this not returning: they use the value right after the check
    // without a branch of their own.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw LevelAssetError(file.generic_string() + ": " + (field.empty() ? "" : field + ": ") + problem);
    }
};

namespace {

// Level assets are hand-written and small; the counts keep a hostile file from making a build
// run out of memory or a level count overflow.
constexpr std::size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxSectionsPerRule = 4096;
// Held in 64 bits so that running sums can pass the int range and be compared with it before
// anything is stored as an int.
constexpr int64_t kMaxLevels = std::numeric_limits<int>::max();

// Words for the "got ..." half of an error. Integers and fractions are both "a number", so 1.5 in
// an integer field reads "expected an integer, got a number".
const char* KindOf(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Takes where as auto because Where is a private nested type that a free function cannot name. An
// unknown key is an error because a misspelt one would otherwise be ignored and its field would
// silently keep the fallback.
void ExpectObject(const json& v, const auto& where, std::initializer_list<std::string_view> known) {
    if (!v.is_object()) where.Fail(std::string("expected an object, got ") + KindOf(v));
    for (const auto& [key, value] : v.items()) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || k == key;
        if (!ok) where.Field(key).Fail("unknown field");
    }
}

// Only an absent field gives the fallback; an explicit null is a wrong type and fails. The integer
// and string readers treat null the same way.
bool ReadBool(const json& object, const auto& where, const char* name, bool fallback) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) where.Field(name).Fail(std::string("expected a boolean, got ") + KindOf(*it));
    return it->get<bool>();
}

int ReadInt(const json& object, const auto& where, const char* name, int fallback) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    // Goes by how the number was parsed, so 3.0 is refused although its value is whole.
    if (!it->is_number_integer())
        where.Field(name).Fail(std::string("expected an integer, got ") + KindOf(*it));
    // In 64 bits first, and unsigned apart, so that nothing wraps into range.
    const bool huge = it->is_number_unsigned() && it->get<uint64_t>() > uint64_t{INT32_MAX};
    // A huge unsigned value is replaced by 2147483648, one past the range, so the next check
    // refuses it. Read directly as int64_t, 18446744073709551615 would turn into -1 and pass.
    const int64_t value = huge ? int64_t{INT32_MAX} + 1 : it->get<int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) where.Field(name).Fail("integer out of range");
    return static_cast<int>(value);
}

std::string ReadString(const json& object, const auto& where, const char* name, std::string fallback) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    if (!it->is_string()) where.Field(name).Fail(std::string("expected a string, got ") + KindOf(*it));
    return it->get<std::string>();
}

// nullptr means the field is absent, which callers treat like an empty list. Otherwise the pointer
// leads into object and is valid only while that document lives.
const json* ReadArray(const json& object, const auto& where, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) where.Field(name).Fail(std::string("expected an array, got ") + KindOf(*it));
    return &*it;
}

std::optional<std::string> ReadFromDisk(const fs::path& file) {
    Engine::FileText read = Engine::ReadWholeFile(file);
    if (!read) return std::nullopt;
    return std::move(read.text);
}

}  // namespace

// An empty reader is replaced here, so Parse can call _reader without a check. An empty section
// lookup is kept and handled in ReadSection.
LevelAssetLoader::LevelAssetLoader(SectionLookup sections, FileReader reader)
    : _sections(std::move(sections)), _reader(reader ? std::move(reader) : FileReader(ReadFromDisk)) {}

// The returned function holds the scene by reference, so the scene must outlive it and any loader
// that keeps it.
LevelAssetLoader::SectionLookup LevelAssetLoader::SectionsOf(Engine::Scene& scene) {
    // Templates are often kept inactive, so inactive objects count too.
    return [&scene](std::string_view name) -> LevelSection* {
        // The first match in scene order wins. An object with the right name but no LevelSection
        // does not end the search, nor does one waiting to be destroyed.
        for (Engine::SceneObject* object : scene.Objects())
            if (object->Name() == name && !object->IsDestroyPending())
                if (auto* section = object->GetComponent<LevelSection>()) return section;
        return nullptr;
    };
}

// Turns a reference into a place inside the asset folder. The reference must already be known to
// be a string, and from is the field that holds it, so errors point at the referring file.
LevelAssetLoader::Where LevelAssetLoader::Resolve(const json& reference, const Where& from) const {
    const fs::path file = reference.get<std::string>();
    if (file.empty()) from.Fail("expected a file name, got an empty string");
    // Tested before the join, because joining a path with an absolute one discards the left side.
    if (file.has_root_path())
        from.Fail("\"" + file.generic_string() + "\" is not a path inside the asset folder");
    // Normalised before the test below, so ".." is fine as long as it stays inside. From
    // "groups/intro.json", "../buckets/a.json" becomes "buckets/a.json" and is accepted, while
    // "../../a.json" becomes "../a.json" and is refused.
    const fs::path inFolder = (from.inFolder.parent_path() / file).lexically_normal();
    // "." is the asset folder itself, as when "groups/intro.json" refers to "..", and so names no
    // file.
    if (inFolder.empty() || *inFolder.begin() == ".." || inFolder == ".")
        from.Fail("\"" + file.generic_string() + "\" leaves the asset folder");
    return Where::Of(from.folder, inFolder);
}

json LevelAssetLoader::Parse(const fs::path& file) const {
    const std::optional<std::string> text = _reader(file);
    // Serves only for error messages, so the folder parts stay empty.
    const Where where{file, {}, {}, {}};
    if (!text) where.Fail("cannot be read");
    if (text->size() > kMaxFileBytes) where.Fail(fmt::format("larger than {} bytes", kMaxFileBytes));
    // Parser errors are rethrown with the file name added. If the parser gives no field, the path
    // stays empty and the message names the file alone.
    try {
        return Engine::ParseJson(*text);
    } catch (const Engine::JsonReadError& e) {
        where.Field(e.Field()).Fail(e.Problem());
    }
}

std::shared_ptr<World> LevelAssetLoader::LoadWorld(const fs::path& path) {
    // Normalising first lets different spellings such as "a/../w.json" and "w.json" share one
    // entry in _loaded.
    const fs::path normal = path.lexically_normal();
    return LoadWorldAt(Where::Of(normal.parent_path(), normal.filename()));
}

std::shared_ptr<World> LevelAssetLoader::LoadWorldAt(const Where& where) {
    const fs::path& file = where.file;
    // The key is the path alone, whatever the kind of asset, so the cast is what notices a file
    // used both as a world and as something else.
    if (auto it = _loaded.find(file.generic_string()); it != _loaded.end()) {
        if (auto world = std::dynamic_pointer_cast<World>(it->second)) return world;
        where.Fail("already loaded as another kind of asset");
    }
    const json doc = Parse(file);
    ExpectObject(
        doc, where,
        {"_name", "_introductoryLevelGroups", "_loopableLevelGroups", "_wrapper", "_levelCountInfo"});
    auto world = std::make_shared<World>();
    world->SetAssetName(file.stem().string());
    world->_name = ReadString(doc, where, "_name", world->_name);
    // Both lists go through the same steps; each pair joins a field name to the member it fills.
    for (auto [name, groups] : {std::pair{"_introductoryLevelGroups", &world->_introductoryLevelGroups},
                                std::pair{"_loopableLevelGroups", &world->_loopableLevelGroups}}) {
        if (const json* array = ReadArray(doc, where, name)) {
            int64_t levels = 0;
            for (size_t i = 0; i < array->size(); ++i) {
                const Where at = where.Field(name).Item(i);
                // A null reference is stored as well, keeping the list positions of the file, but
                // adds no levels.
                groups->push_back(ReadGroupReference((*array)[i], at));
                if (groups->back()) levels += groups->back()->LevelsCount();
                if (levels > kMaxLevels)
                    at.Fail(fmt::format("the groups hold more than {} levels", kMaxLevels));
            }
        }
    }
    // Each list fits an int by now, but their sum may not: 2147483647 + 1 is formed in 64 bits as
    // 2147483648 and refused.
    if (int64_t{world->IntroductoryLevelsCount()} + world->LoopableLevelsCount() > kMaxLevels)
        where.Fail(fmt::format("the groups hold more than {} levels", kMaxLevels));
    if (const auto it = doc.find("_wrapper"); it != doc.end())
        ReadWrapper(*it, where.Field("_wrapper"), world->_wrapper);
    world->Refresh();
    // Stored last, so an error above leaves no half-read world to be found by a later call. Groups
    // and buckets finished before the error do stay in _loaded.
    _loaded[file.generic_string()] = world;
    return world;
}

// The group's own folder becomes the asset folder here. A reference such as "../buckets/a.json",
// accepted when the group is reached through a world one folder up, is therefore refused when the
// group is first loaded directly.
std::shared_ptr<ALevelGroup> LevelAssetLoader::LoadGroup(const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    return LoadGroupAt(Where::Of(normal.parent_path(), normal.filename()));
}

std::shared_ptr<ALevelGroup> LevelAssetLoader::LoadGroupAt(const Where& where) {
    const fs::path& file = where.file;
    if (auto it = _loaded.find(file.generic_string()); it != _loaded.end()) {
        if (auto group = std::dynamic_pointer_cast<ALevelGroup>(it->second)) return group;
        where.Fail("already loaded as another kind of asset");
    }
    const json doc = Parse(file);
    // Checked before the type is read; otherwise an array, say, would be reported as a group with
    // an empty type.
    if (!doc.is_object()) where.Fail(std::string("expected an object, got ") + KindOf(doc));
    // The type is needed first because it decides which other fields are allowed. A missing one
    // reads as "" and ends in the last branch as an error.
    const std::string type = ReadString(doc, where, "type", "");
    std::shared_ptr<ALevelGroup> group;
    if (type == "SequentialLevelGroup") {
        ExpectObject(doc, where, {"type", "_wrapper", "_levels"});
        auto sequential = std::make_shared<SequentialLevelGroup>();
        if (const json* levels = ReadArray(doc, where, "_levels")) {
            // Sized once up front, so each rule can be filled in place through a reference that
            // stays valid.
            sequential->_levels.resize(levels->size());
            for (size_t i = 0; i < levels->size(); ++i)
                ReadRule((*levels)[i], where.Field("_levels").Item(i), sequential->_levels[i], true);
        }
        group = sequential;
    } else if (type == "RangedLevelGroup") {
        ExpectObject(doc, where, {"type", "_wrapper", "_ranges"});
        auto ranged = std::make_shared<RangedLevelGroup>();
        if (const json* ranges = ReadArray(doc, where, "_ranges")) {
            ranged->_ranges.resize(ranges->size());
            int64_t levels = 0;
            for (size_t i = 0; i < ranges->size(); ++i) {
                const Where at = where.Field("_ranges").Item(i);
                const json& value = (*ranges)[i];
                ExpectObject(value, at, {"_rules", "_shuffleSections", "_range"});
                // A missing _range counts as 0, so that entry adds no levels.
                ranged->_ranges[i]._range = ReadInt(value, at, "_range", 0);
                if (ranged->_ranges[i]._range < 0) at.Field("_range").Fail("must be 0 or more");
                // With ranges of 2000000000 and 200000000 the sum reaches 2200000000 at the second
                // entry, which is then the one reported.
                levels += ranged->_ranges[i]._range;
                if (levels > kMaxLevels)
                    at.Field("_range").Fail(
                        fmt::format("the ranges add up to more than {} levels", kMaxLevels));
                ReadRule(value, at, ranged->_ranges[i], true);
            }
        }
        group = ranged;
    } else {
        where.Field("type").Fail("expected \"SequentialLevelGroup\" or \"RangedLevelGroup\", got \"" + type +
                                 "\"");
    }
    group->SetAssetName(file.stem().string());
    if (const auto it = doc.find("_wrapper"); it != doc.end())
        ReadWrapper(*it, where.Field("_wrapper"), group->_wrapper);
    _loaded[file.generic_string()] = group;
    return group;
}

std::shared_ptr<LevelSectionBucket> LevelAssetLoader::LoadBucket(const fs::path& path) {
    const fs::path normal = path.lexically_normal();
    return LoadBucketAt(Where::Of(normal.parent_path(), normal.filename()));
}

std::shared_ptr<LevelSectionBucket> LevelAssetLoader::LoadBucketAt(const Where& where) {
    const fs::path& file = where.file;
    if (auto it = _loaded.find(file.generic_string()); it != _loaded.end()) {
        if (auto bucket = std::dynamic_pointer_cast<LevelSectionBucket>(it->second)) return bucket;
        where.Fail("already loaded as another kind of asset");
    }
    const json doc = Parse(file);
    ExpectObject(doc, where, {"_allowRepetitionWhenDrawing", "_sections"});
    auto bucket = std::make_shared<LevelSectionBucket>();
    bucket->SetAssetName(file.stem().string());
    bucket->_allowRepetitionWhenDrawing = ReadBool(doc, where, "_allowRepetitionWhenDrawing", false);
    if (const json* sections = ReadArray(doc, where, "_sections")) {
        // A null entry stays in the list as an unset reference, and a name listed twice is added
        // twice.
        for (size_t i = 0; i < sections->size(); ++i)
            bucket->_sections.push_back(ReadSection((*sections)[i], where.Field("_sections").Item(i)));
    }
    _loaded[file.generic_string()] = bucket;
    return bucket;
}

// Fills rule in place. An empty rule is only warned about, and only if warnWhenEmpty is set;
// loading goes on either way.
void LevelAssetLoader::ReadRule(const json& value, const Where& where, LevelRule& rule, bool warnWhenEmpty) {
    // Ranged rules carry their _range beside the rule's own fields; the caller checked those.
    if (!value.is_object()) where.Fail(std::string("expected an object, got ") + KindOf(value));
    if (!value.contains("_range")) ExpectObject(value, where, {"_rules", "_shuffleSections"});
    rule._shuffleSections = ReadBool(value, where, "_shuffleSections", false);
    if (const json* rules = ReadArray(value, where, "_rules")) {
        rule._rules.resize(rules->size());
        int64_t sections = 0;
        for (size_t i = 0; i < rules->size(); ++i) {
            const Where at = where.Field("_rules").Item(i);
            // Must come before the count below, which uses the _procedural and _drawsCount it
            // fills in.
            ReadSectionRule((*rules)[i], at, rule._rules[i]);
            // A count of 0 or below draws nothing.
            sections += rule._rules[i]._procedural ? std::max(rule._rules[i]._drawsCount, 0) : 1;
            // A fixed section counts as one and a procedural rule as its draws: one fixed, one
            // with 5 draws and one with -2 make 1 + 5 + 0 = 6.
            if (sections > kMaxSectionsPerRule)
                at.Fail(fmt::format("the rule asks for more than {} sections", kMaxSectionsPerRule));
        }
    }
    if (warnWhenEmpty && !LevelRule::ValidateRules(rule._rules))
        Engine::Log::Warning(where.file.generic_string() + ": " + where.field +
                             ": a level rule without section rules");
}

// Reads _section and _bucket whatever _procedural says, so a reference the rule does not use must
// still resolve. The bound on _drawsCount likewise holds for fixed rules.
void LevelAssetLoader::ReadSectionRule(const json& value, const Where& where, LevelSectionRule& rule) {
    ExpectObject(value, where, {"_procedural", "_section", "_bucket", "_drawsCount"});
    rule._procedural = ReadBool(value, where, "_procedural", false);
    // 0 or below adds nothing, as the rule itself says; only a huge count is refused.
    rule._drawsCount = ReadInt(value, where, "_drawsCount", 0);
    if (rule._drawsCount > kMaxSectionsPerRule)
        where.Field("_drawsCount").Fail(fmt::format("must be {} or less", kMaxSectionsPerRule));
    if (const auto it = value.find("_section"); it != value.end())
        rule._section = ReadSection(*it, where.Field("_section"));
    if (const auto it = value.find("_bucket"); it != value.end())
        rule._bucket = ReadBucketReference(*it, where.Field("_bucket"));
}

void LevelAssetLoader::ReadWrapper(const json& value, const Where& where, LevelWrapperRule& wrapper) {
    ExpectObject(value, where,
                 {"_prependAdditionalRules", "_prependRule", "_appendAdditionalRules", "_appendRule"});
    // The two switches are read before the rules because they are passed on as warnWhenEmpty: a
    // rule that is switched off may be empty without a warning, though faults in it still throw.
    wrapper._prependAdditionalRules = ReadBool(value, where, "_prependAdditionalRules", false);
    wrapper._appendAdditionalRules = ReadBool(value, where, "_appendAdditionalRules", false);
    if (const auto it = value.find("_prependRule"); it != value.end())
        ReadRule(*it, where.Field("_prependRule"), wrapper._prependRule, wrapper._prependAdditionalRules);
    if (const auto it = value.find("_appendRule"); it != value.end())
        ReadRule(*it, where.Field("_appendRule"), wrapper._appendRule, wrapper._appendAdditionalRules);
}

Engine::Ref<LevelSection> LevelAssetLoader::ReadSection(const json& value, const Where& where) {
    if (value.is_null()) return {};
    if (!value.is_string())
        where.Fail(std::string("expected a section template name or null, got ") + KindOf(value));
    const std::string name = value.get<std::string>();
    // Without a lookup every name counts as unknown, so such a loader can read only assets whose
    // section references are null or absent.
    LevelSection* section = _sections ? _sections(name) : nullptr;
    if (!section) where.Fail("no section template named \"" + name + "\"");
    return Engine::Ref<LevelSection>(section);
}

std::shared_ptr<LevelSectionBucket> LevelAssetLoader::ReadBucketReference(const json& value,
                                                                          const Where& where) {
    if (value.is_null()) return nullptr;
    // Resolve reads the value as a string without checking, so other types have to be stopped here
    // to get an error that names the field.
    if (!value.is_string())
        where.Fail(std::string("expected a bucket file name or null, got ") + KindOf(value));
    return LoadBucketAt(Resolve(value, where));
}

std::shared_ptr<ALevelGroup> LevelAssetLoader::ReadGroupReference(const json& value, const Where& where) {
    if (value.is_null()) return nullptr;
    if (!value.is_string())
        where.Fail(std::string("expected a level group file name or null, got ") + KindOf(value));
    // Goes through _loaded, so a group named in several places is one shared object.
    return LoadGroupAt(Resolve(value, where));
}

}  // namespace Orlemby::LevelManagement
