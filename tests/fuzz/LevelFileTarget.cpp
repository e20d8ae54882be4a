#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "toolkit/level_management/LevelAssetLoader.h"
#include "toolkit/level_management/LevelSection.h"

namespace Fuzz {

namespace {

using namespace Orlemby::LevelManagement;

// The files an input holds, in order; a world names the others relative to itself.
constexpr std::array<const char*, 5> kFiles{"levels/world.json", "levels/groups/a.json",
                                            "levels/groups/b.json", "levels/buckets/c.json", "levels/d.json"};

// One runtime for the process, with templates "A", "B" and "C" to name.
Engine::Scene& TemplateScene() {
    static std::unique_ptr<Engine::Runtime> runtime = [] {
        static_cast<void>(DataFolder());
        auto r = std::make_unique<Engine::Runtime>();
        r->LoadScene(
            [](Engine::Scene& scene) {
                for (const char* name : {"A", "B", "C"}) {
                    auto& section = scene.CreateObject(name).AddComponent<LevelSection>();
                    Engine::Fields::Apply(section, {{"_size", Engine::Vector3(1, 1, 2)}});
                }
            },
            "Fuzz");
        return r;
    }();
    return runtime->ActiveScene();
}

std::optional<std::string> Part(std::string_view input, std::string_view file) {
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const size_t end = input.find("\n---\n");
        if (file == kFiles[i]) return std::string(input.substr(0, end));
        if (end == std::string_view::npos) return std::nullopt;
        input.remove_prefix(end + 5);
    }
    return std::nullopt;
}

// What a level builder asks of a world it was given; the errors are the world's documented
// ones for a null reference or an index it can't place.
void Walk(World& world) {
    const int count = world.LevelsCount();
    for (const int index : {0, 1, count - 1, count, count + 7, 1 << 30}) {
        if (index < 0) continue;
        try {
            static_cast<void>(world.GetLevel(index));
        } catch (const std::logic_error&) {
        } catch (const std::runtime_error&) {
        }
    }
}

}  // namespace

int LevelFile(const uint8_t* data, size_t size) {
    Engine::Scene& scene = TemplateScene();
    const std::string input(reinterpret_cast<const char*>(data), size);
    LevelAssetLoader loader(LevelAssetLoader::SectionsOf(scene), [&input](const std::filesystem::path& p) {
        return Part(input, p.generic_string());
    });
    try {
        Walk(*loader.LoadWorld(kFiles[0]));
    } catch (const LevelAssetError&) {
    }
    return 0;
}

}  // namespace Fuzz
