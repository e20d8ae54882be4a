/*
 * Lets a test build named LevelSection components in its scene, store level text in the files map,
 * then obtain a loader joining both. The text is looked up when the loader asks for a path, so
 * entries added after Loader() still count if they precede the read.
 */
#pragma once
// Section templates in a test scene and level assets loaded from in-memory JSON files.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SceneTest.h"
#include "toolkit/level_management/LevelAssetLoader.h"
#include "toolkit/level_management/LevelSection.h"

namespace LevelTests {

using namespace Orlemby::LevelManagement;

class LevelTest : public TestSupport::SceneTest {
protected:
    // A template named name, with a box of the given size.
    LevelSection& Template(const std::string& name, Engine::Vector3 size = {1, 1, 1}) {
        auto& section = Create(name).AddComponent<LevelSection>();
        Engine::Fields::Apply(section, {{"_size", size}});
        return section;
    }
    void Templates(std::initializer_list<const char*> names) {
        for (const char* name : names) Template(name);
    }

    // The reader captures this fixture, so the loader must not read after the test object is gone.
    LevelAssetLoader Loader() {
        return LevelAssetLoader(LevelAssetLoader::SectionsOf(Scene()),
                                [this](const std::filesystem::path& p) -> std::optional<std::string> {
                                    // Keys need forward slashes, since generic_string() yields
                                    // them on every platform.
                                    const auto it = files.find(p.generic_string());
                                    if (it == files.end()) return std::nullopt;
                                    return it->second;
                                });
    }

    static std::vector<std::string> Names(const SectionList& sections) {
        std::vector<std::string> names;
        for (const LevelSection* s : sections) names.push_back(s ? s->Object().Name() : "<none>");
        return names;
    }

    std::map<std::string, std::string> files;
};

}  // namespace LevelTests
