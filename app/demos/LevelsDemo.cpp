/*
 * Loads a level world from JSON text held in memory and shows its levels as a row of coloured
 * boxes. BuildLevelsDemo creates the section templates, the start and end pieces, the row's
 * positioner and builder, and a controller that drives them. The controller hands the world to the
 * builder once, then rebuilds the row for a level index and direction chosen by keys or, headless,
 * by a frame counter. After a build the camera is moved to fit the row, and the builder's event
 * prints where the sections stand.
 */
#include "app/demos/LevelsDemo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "toolkit/level_management/LevelAssetLoader.h"
#include "toolkit/level_management/LevelBuilder.h"
#include "toolkit/level_management/LinearLevelPositioner.h"

namespace App {

namespace {

using namespace Orlemby::LevelManagement;
using Orlemby::Enums::Axis;

// The demo's level assets, as they would stand in their files.
const std::map<std::string, std::string>& DemoFiles() {
    // Keys are full paths from the root, while the JSON refers to other files relative to its own
    // folder: "../buckets/parts.json" inside levels/groups/loop.json means
    // levels/buckets/parts.json. The "_section" names must match the objects that BuildLevelsDemo
    // creates.
    static const std::map<std::string, std::string> files{
        {"levels/world.json", R"({"_name": "Demo Meadow",
            "_introductoryLevelGroups": ["groups/intro.json"],
            "_loopableLevelGroups": ["groups/loop.json"]})"},
        {"levels/groups/intro.json", R"({"type": "SequentialLevelGroup", "_levels": [
            {"_rules": [{"_section": "Small"}, {"_section": "Small"}]},
            {"_rules": [{"_section": "Small"}, {"_section": "Long"}, {"_section": "Small"}]}]})"},
        {"levels/groups/loop.json", R"({"type": "RangedLevelGroup",
            "_wrapper": {"_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_section": "Small"}]}},
            "_ranges": [
              {"_range": 2, "_shuffleSections": true, "_rules": [{"_section": "Long"},
                 {"_procedural": true, "_bucket": "../buckets/parts.json", "_drawsCount": 2}]},
              {"_range": 3, "_rules": [{"_procedural": true, "_bucket": "../buckets/parts.json",
                                        "_drawsCount": 4}]}]})"},
        {"levels/buckets/parts.json", R"({"_sections": ["Small", "Long", "Wide"]})"},
    };
    return files;
}

// The names must stand in the order of the Axis values, because the value is used directly as the
// index. It has to lie between 0 and 5.
const char* AxisName(Axis axis) {
    static const char* names[] = {"Forward", "Backward", "Right", "Left", "Up", "Down"};
    return names[static_cast<int>(axis)];
}

// Cuts an instance's name back to its template's, so "Small(Clone)" prints as "Small". A name
// without the suffix comes back unchanged.
std::string BaseName(const std::string& name) {
    const auto clone = name.find("(Clone)");
    return clone == std::string::npos ? name : name.substr(0, clone);
}

class LevelsDemoController final : public Engine::Component {
public:
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_builder", _builder);
        v.Field("_positioner", _positioner);
        v.Field("_start", _start);
        v.Field("_end", _end);
        v.Field("_camera", _camera);
    }

protected:
    void Created() override {
        // The loader takes its sections from the scene, so the templates must exist before this
        // runs. The reader answers nullopt for a path that is not in the map, and generic_string
        // gives forward slashes on every platform, which the keys rely on.
        LevelAssetLoader loader(LevelAssetLoader::SectionsOf(GetScene()),
                                [](const std::filesystem::path& p) -> std::optional<std::string> {
                                    const auto it = DemoFiles().find(p.generic_string());
                                    if (it == DemoFiles().end()) return std::nullopt;
                                    return it->second;
                                });
        auto world = loader.LoadWorld("levels/world.json");
        std::printf("%s\n",
                    fmt::format("levels: world '{}'\n{}", world->Name(), world->LevelCountInfo()).c_str());
        _builder->SetWorld(world);
        // Subscribed before FirstFrame makes the first build, so that build is reported too.
        _builder->OnLevelBuilt().Add([this](int index) { Report(index); });
    }

    void FirstFrame() override { Rebuild(); }

    void Frame() override {
        using Engine::Input;
        using Engine::KeyCode;
        if (Engine::Application::IsHeadless()) {
            // A few levels along different axes, then done.
            if (++_headlessBuilds > 6) {
                Engine::Application::Quit();
                return;
            }
            ++_levelIndex;
            // The remainder by 4 stays on the first four axes, which AxisName calls Forward,
            // Backward, Right and Left. The six builds use the values 1, 2, 3, 0, 1, 2.
            _positioner->SetDirection(static_cast<Axis>(_headlessBuilds % 4));
            Rebuild();
            return;
        }
        if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::N)) {
            ++_levelIndex;
            Rebuild();
        }
        // The index stops at 0 going down but has no upper limit going up.
        if ((Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::P)) && _levelIndex > 0) {
            --_levelIndex;
            Rebuild();
        }
        if (Input::GetKeyDown(KeyCode::X)) {
            // Steps through all six axes and wraps from 5 back to 0. The level index stays the
            // same, but the row must be built again to be placed along the new axis.
            _positioner->SetDirection(
                static_cast<Axis>((static_cast<int>(_positioner->Direction()) + 1) % 6));
            Rebuild();
        }
    }

    void DrawGui() override {
        if (Engine::Application::IsHeadless()) return;
        Engine::GuiStyle style;
        // The smaller of the two sizes wins, so the text fits both narrow and low screens: 1080 x
        // 1920 gives min(49, 64) = 49.
        style.fontSize = std::min(Engine::Screen::Width() / 22, Engine::Screen::Height() / 30);
        style.alignment = Engine::TextAnchor::MiddleCenter;
        style.textColor = Engine::Colors::White;
        const auto w = static_cast<float>(Engine::Screen::Width());
        const auto h = static_cast<float>(Engine::Screen::Height());
        const float line = static_cast<float>(style.fontSize) * 1.5f;
        Engine::Gui::Label({0, h * 0.02f, w, line},
                           fmt::format("Level {} along {}", _levelIndex, AxisName(_positioner->Direction())),
                           style);
        // Multiplying before dividing matters in whole numbers: 49 * 4 / 5 is 39, while 4 / 5
        // alone would be 0. The second label is still placed by the line height of the larger
        // font.
        style.fontSize = style.fontSize * 4 / 5;
        Engine::Gui::Label({0, h * 0.02f + line, w, line}, "Left/Right or P/N: level   X: turn the row",
                           style);
    }

private:
    // The order matters, because FrameStrip reads the positions that the build has just given the
    // sections.
    void Rebuild() {
        _builder->Build(_levelIndex);
        FrameStrip();
    }

    // Points the camera at the whole row, whatever its direction and length: seen from above
    // at a slant, from just far enough that every corner of every section is inside the view.
    void FrameStrip() {
        Engine::Camera* camera = _camera.Get();
        if (!camera) return;
        std::vector<Engine::Vector3> corners;
        // The bounds start inside out, so the first section added replaces both of them.
        Engine::Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        auto add = [&](const LevelSection& s) {
            const Engine::Vector3 p = s.GetTransform().Position(), half = s.Size() * 0.5f;
            // The three low bits of i choose the sign on each axis: i = 5, binary 101, gives +x,
            // -y, +z. Eight values cover the eight corners.
            for (int i = 0; i < 8; ++i)
                corners.push_back(p + Engine::Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                      i & 4 ? half.z : -half.z});
            low = glm::min(low, p - half);
            high = glm::max(high, p + half);
        };
        // Start and end are added apart from Level(), so the bounds are valid even when the level
        // itself has no sections.
        add(*_start);
        for (const LevelSection* s : _builder->Level()) add(*s);
        add(*_end);
        Engine::Transform& t = camera->GetTransform();
        // The rotation is set before the axes are read, since the distances below are measured
        // along the turned camera's right, up and forward.
        t.SetRotation(Engine::Math::Euler(60, 0, 0));
        const Engine::Vector3 centre = (low + high) * 0.5f;
        const Engine::Vector3 right = t.Right(), up = t.Up(), forward = t.Forward();
        // Half the field of view gives the slope of the upper and lower view edges, and the aspect
        // ratio widens it for the sides.
        const float tanV = std::tan(camera->FieldOfView() * Engine::Math::Deg2Rad * 0.5f);
        const float tanH = tanV * camera->Aspect();
        // A corner at (x, y, z) from the centre in the camera's axes is in view from a distance
        // d when |x| <= (d + z) tanH and |y| <= (d + z) tanV.
        float distance = 1.0f;
        for (const Engine::Vector3& c : corners) {
            const Engine::Vector3 p = c - centre;
            const float z = glm::dot(p, forward);
            // The condition above solved for d. A corner 6 to the side and 2 nearer than the
            // centre (z = -2), with tanH = 0.5, needs 6 / 0.5 + 2 = 14. The largest need over both
            // directions and all corners wins, and it never falls below 1.
            distance = std::max(
                {distance, std::abs(glm::dot(p, right)) / tanH - z, std::abs(glm::dot(p, up)) / tanV - z});
        }
        // Backs away from the centre against the view direction, with a tenth and one unit to
        // spare: a distance of 14 becomes 16.4.
        t.SetPosition(centre - forward * (distance * 1.1f + 1.0f));
    }

    // Called through the builder's event, and it reads positions straight from the sections, so
    // they must already be placed when the event fires.
    void Report(int index) {
        std::string line =
            fmt::format("levels: index {} along {}:", index, AxisName(_positioner->Direction()));
        auto add = [&line](const LevelSection& s) {
            const Engine::Vector3 p = s.GetTransform().Position();
            line += fmt::format(" {}({:g},{:g},{:g})", BaseName(s.Object().Name()), p.x, p.y, p.z);
        };
        add(*_start);
        for (const LevelSection* s : _builder->Level()) add(*s);
        add(*_end);
        std::printf("%s\n", line.c_str());
    }

    Engine::Ref<LevelBuilder> _builder;
    Engine::Ref<LinearLevelPositioner> _positioner;
    Engine::Ref<LevelSection> _start;
    Engine::Ref<LevelSection> _end;
    Engine::Ref<Engine::Camera> _camera;
    int _levelIndex = 0;
    int _headlessBuilds = 0;
};

// A section whose visible box is scaled to its size by the section itself.
LevelSection& MakeSection(Engine::Scene& scene, const std::string& name, Engine::Vector3 size,
                          Engine::Color color, bool active) {
    // The section sits on the root and the box is its child, listed as a scalable. Resizing
    // therefore touches the visual and leaves the root's own scale alone. The object's name is
    // what the level rules use to ask for this section.
    auto& root = scene.CreateObject(name);
    auto& visual = scene.CreateObject("Box", &root.GetTransform());
    visual.AddComponent<Engine::MeshFilter>().SetMesh(Engine::Primitives::Box());
    auto material = std::make_shared<Engine::Material>("Unlit/Color");
    material->SetColor("_Color", color);
    visual.AddComponent<Engine::MeshRenderer>().SetMaterial(material);
    auto& section = root.AddComponent<LevelSection>();
    Engine::Fields::Apply(section, {{"_size", size},
                                    {"_optionalScalables", Engine::ObjectList{{&visual.GetTransform()}}},
                                    {"_gizmosColor", color}});
    root.SetActive(active);
    return section;
}

}  // namespace

void BuildLevelsDemo(Engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor({0.55f, 0.75f, 0.55f, 1});
    // From above at a slant, +z up the screen; each build moves it so the whole row is in view.
    cameraObject.GetTransform().SetPositionAndRotation({0, 60, 0}, Engine::Math::Euler(60, 0, 0));

    // Templates stay inactive; the pooled instances are switched on when handed out.
    MakeSection(scene, "Small", {3, 0.4f, 2}, {0.9f, 0.8f, 0.3f, 1}, false);
    MakeSection(scene, "Long", {3, 0.4f, 6}, {0.3f, 0.6f, 0.9f, 1}, false);
    MakeSection(scene, "Wide", {5, 0.4f, 3}, {0.8f, 0.4f, 0.6f, 1}, false);
    // Start and End are active from the beginning because the row uses these very objects, not
    // copies of them.
    LevelSection& start = MakeSection(scene, "Start", {3, 0.8f, 1}, {0.2f, 0.8f, 0.2f, 1}, true);
    LevelSection& end = MakeSection(scene, "End", {3, 0.8f, 1}, {0.9f, 0.2f, 0.2f, 1}, true);

    auto& row = scene.CreateObject("Level Row");
    auto& positioner = row.AddComponent<LinearLevelPositioner>();
    Engine::Fields::Apply(positioner, {{"_prependLevelSectionInstance", true},
                                       {"_startSection", &start},
                                       {"_appendLevelSectionInstance", true},
                                       {"_endSection", &end}});
    // No field set here ties the builder to the positioner; what they share is the object they sit
    // on, so keep them together.
    auto& builder = row.AddComponent<LevelBuilder>();
    auto& controller = scene.CreateObject("Levels Demo").AddComponent<LevelsDemoController>();
    // The keys are the names that the controller's VisitFields declares, so a renamed field must
    // be changed in both places. Created uses the builder without a check and so needs these
    // values applied first.
    Engine::Fields::Apply(controller, {{"_builder", &builder},
                                       {"_positioner", &positioner},
                                       {"_start", &start},
                                       {"_end", &end},
                                       {"_camera", &camera}});
}

}  // namespace App
