/*
 * Checks how sections are lined up in space and how LevelBuilder turns a level into placed
 * instances. The fixture writes small group and world files, puts templates away from the row, and
 * joins a positioner and a builder on one object. Build then asks the world for a level, obtains
 * an instance for each section, has them placed and raises an event, whose handler records what it
 * can see at that moment. The tests compare pooled with cloned instances, check what remains after
 * a failed build, and read back the recorded gizmo commands.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "tests/toolkit/level_management/LevelTestSupport.h"
#include "toolkit/level_management/BoxLinearPositioner.h"
#include "toolkit/level_management/LevelBuilder.h"
#include "toolkit/level_management/LinearLevelPositioner.h"

namespace LevelTests {
namespace {

using Engine::Vector3;
using Orlemby::Enums::Axis;

TEST_F(LevelTest, BoxPositionerLinesBoxesUpFaceToFace) {
    auto& a = Template("A", {1, 1, 4});
    auto& b = Template("B", {3, 1, 2});
    struct Case {
        Axis direction;
        bool outside;
        float margin;
        float za, zb;
    };
    // A is 4 deep and B is 2. With the start outside, A spans 0 to 4 and B 4 to 6, giving centres
    // 2 and 5. Otherwise A is centred on the start and ends at 2, so B sits at 3. The margin goes
    // between the boxes only: A stays at 2 and B moves to 6.
    const Case cases[] = {{Axis::Forward, true, 0, 2, 5},
                          {Axis::Forward, false, 0, 0, 3},
                          {Axis::Backward, true, 0, -2, -5},
                          {Axis::Forward, true, 1, 2, 6}};
    for (const Case& c : cases) {
        BoxLinearPositioner positioner;
        positioner.SetDirection(c.direction);
        positioner.SetStartPositionOutsideFirstBox(c.outside);
        positioner.SetMargin(c.margin);
        // Positions are set absolutely, so what an earlier case left behind does not affect this
        // one.
        positioner.Arrange(SectionList{&a, &b});
        EXPECT_EQ(a.GetTransform().Position(), Vector3(0, 0, c.za));
        EXPECT_EQ(b.GetTransform().Position(), Vector3(0, 0, c.zb));
    }
    BoxLinearPositioner right;
    right.SetDirection(Axis::Right);
    // B is 3 wide, so its centre moves 1.5 along the row while y and z keep the values given here.
    right.SetStartPosition({0, 7, 1});
    right.Arrange(SectionList{&b});
    EXPECT_EQ(b.GetTransform().Position(), Vector3(1.5f, 7, 1));  // across the row the start stays

    // An empty list is accepted and moves nothing.
    right.Arrange(SectionList{});
    EXPECT_EQ(b.GetTransform().Position(), Vector3(1.5f, 7, 1));
    right.SetDirection(static_cast<Axis>(9));
    EXPECT_THROW(right.Arrange(SectionList{&a}), std::invalid_argument);
}

// A builder scene: templates on a shelf, a row that starts at the origin.
class LevelBuilderTest : public LevelTest {
protected:
    void Build(bool pooled, Axis direction = Axis::Forward) {
        files["g.json"] = R"({"type": "SequentialLevelGroup", "_levels": [
            {"_rules": [{"_section": "A"}, {"_section": "B"}]},
            {"_rules": [{"_section": "A"}, {"_section": "A"}, {"_section": "A"}]},
            {"_rules": [{"_section": "A"}]},
            {"_rules": [{"_section": null}]}]})";
        files["w.json"] = R"({"_introductoryLevelGroups": ["g.json"]})";
        // The callback fills the scene. Its references are local to it, so the builder is looked
        // up again afterwards.
        Load([&](Engine::Scene& scene) {
            for (auto [name, depth] : {std::pair{"A", 2.0f}, {"B", 4.0f}, {"Start", 1.0f}, {"End", 1.0f}}) {
                auto& section = scene.CreateObject(name).AddComponent<LevelSection>();
                Engine::Fields::Apply(section, {{"_size", Vector3(1, 1, depth)}});
                // Away from the row, so a template moved by mistake would show up in a position
                // check.
                section.GetTransform().SetPosition({-10, 0, 0});
            }
            auto& row = scene.CreateObject("Row");
            auto& positioner = row.AddComponent<LinearLevelPositioner>();
            Engine::Fields::Apply(positioner,
                                  {{"_direction", static_cast<int>(direction)},
                                   {"_prependLevelSectionInstance", true},
                                   {"_startSection", scene.Find("Start")->GetComponent<LevelSection>()},
                                   {"_appendLevelSectionInstance", true},
                                   {"_endSection", scene.Find("End")->GetComponent<LevelSection>()}});
            auto& builder = row.AddComponent<LevelBuilder>();
            Engine::Fields::Apply(builder, {{"_poolLevelSections", pooled}});
        });
        builder = Scene().FindComponent<LevelBuilder>();
        builder->SetWorld(Loader().LoadWorld("w.json"));
        // Takes its copy inside the event, which shows that the level is filled and placed before
        // the event is raised.
        builder->OnLevelBuilt().Add([this](int index) {
            built.push_back(index);
            seenLevel = builder->Level();
            if (!seenLevel.empty()) firstZ = seenLevel.front()->GetTransform().Position().z;
        });
    }

    int CountNamed(const std::string& name) const {
        int count = 0;
        // The cast is there because Scene() is not available on a const fixture. Objects waiting
        // for destruction are skipped, as they stay in the scene until the frame ends.
        for (auto* o : const_cast<LevelBuilderTest*>(this)->Scene().Objects())
            if (o->Name() == name && !o->IsDestroyPending()) ++count;
        return count;
    }
    std::set<LevelSection*> Active() {
        std::set<LevelSection*> active;
        // Inactive sections are searched too and filtered out here, along with the templates,
        // whose names lack the clone suffix.
        for (auto* s : Scene().FindComponents<LevelSection>(true))
            if (s->Object().ActiveSelf() && s->Object().Name().find("(Clone)") != std::string::npos)
                active.insert(s);
        return active;
    }

    LevelBuilder* builder = nullptr;
    std::vector<int> built;
    SectionList seenLevel;
    float firstZ = 0;
};

TEST_F(LevelBuilderTest, PooledBuildsReuseInstances) {
    Build(true);
    builder->Build(0);
    const SectionList first = builder->Level();
    EXPECT_EQ(Names(first), (std::vector<std::string>{"A(Clone)", "B(Clone)"}));
    // The start and end instances are placed with the row but are not part of the level.
    EXPECT_EQ(Scene().Find("Start")->GetTransform().Position(), Vector3(0, 0, 0.5f));
    // Depths 1, 2, 4 and 1 lie face to face from the origin: Start spans 0 to 1, A 1 to 3, B 3 to
    // 7 and End 7 to 8. The centres are therefore 0.5, 2, 5 and 7.5.
    EXPECT_EQ(first[0]->GetTransform().Position(), Vector3(0, 0, 2));
    EXPECT_EQ(first[1]->GetTransform().Position(), Vector3(0, 0, 5));
    EXPECT_EQ(Scene().Find("End")->GetTransform().Position(), Vector3(0, 0, 7.5f));
    EXPECT_EQ(built, std::vector<int>{0});
    EXPECT_EQ(seenLevel, first);
    EXPECT_FLOAT_EQ(firstZ, 2);

    builder->Build(0);
    EXPECT_EQ(builder->Level(), first);  // the same instances, no new clone
    EXPECT_EQ(CountNamed("A(Clone)"), 1);
    EXPECT_EQ(Active(), (std::set<LevelSection*>(first.begin(), first.end())));

    builder->Build(1);  // three copies of A from one pool
    // The pool holds one A from the earlier builds, so two more are cloned, and no instance may
    // appear twice in the level.
    const SectionList three = builder->Level();
    EXPECT_EQ(std::set<LevelSection*>(three.begin(), three.end()).size(), 3u);
    EXPECT_EQ(CountNamed("A(Clone)"), 3);
    builder->Build(2);
    EXPECT_EQ(builder->Level().size(), 1u);
    // The two spare copies are switched off but kept for later builds, so the count stays at
    // three.
    EXPECT_EQ(CountNamed("A(Clone)"), 3);
    EXPECT_EQ(Active(), std::set<LevelSection*>{builder->Level()[0]});
    EXPECT_FALSE(first[1]->Object().ActiveSelf());
}

TEST_F(LevelBuilderTest, ClonedBuildsLeaveOnlyTheLastLevel) {
    Build(false, Axis::Backward);
    builder->Build(0);
    Step();
    builder->Build(1);
    // Backward mirrors the row: Start takes 0 to -1 and the first A is centred at -2.
    EXPECT_EQ(builder->Level()[0]->GetTransform().Position(), Vector3(0, 0, -2));
    Step();  // destruction is carried out at the end of the frame
    // Three, not four: the A of the first build is gone as well.
    EXPECT_EQ(CountNamed("A(Clone)"), 3);
    EXPECT_EQ(CountNamed("B(Clone)"), 0);
    for (LevelSection* s : builder->Level()) EXPECT_TRUE(s->IsAlive());
    // The templates themselves are never touched.
    EXPECT_EQ(Scene().Find("A")->GetTransform().Position(), Vector3(-10, 0, 0));
}

TEST_F(LevelBuilderTest, FailedBuildKeepsThePreviousInstances) {
    Build(true);
    builder->Build(0);
    const SectionList first = builder->Level();
    EXPECT_THROW(builder->Build(-1), std::out_of_range);
    // The failed build empties the level list and raises no event, but the instances it would have
    // replaced stay active in the scene.
    EXPECT_TRUE(builder->Level().empty());
    EXPECT_EQ(Active(), (std::set<LevelSection*>(first.begin(), first.end())));
    EXPECT_EQ(built, std::vector<int>{0});

    // Missing pieces are refused up front instead of being dereferenced.
    builder->SetWorld(nullptr);
    EXPECT_THROW(builder->Build(0), std::logic_error);
    auto& positioner = *Scene().FindComponent<LinearLevelPositioner>();
    // The cast makes the value a null object reference, which a bare nullptr would not express.
    Engine::Fields::Apply(positioner, {{"_startSection", static_cast<Engine::Object*>(nullptr)}});
    // Prepending is still switched on, so a start section is required even though the list itself
    // is valid.
    EXPECT_THROW(positioner.Place(first), std::invalid_argument);
    EXPECT_THROW(positioner.Place(SectionList{nullptr}), std::invalid_argument);
    EXPECT_EQ(Active(), (std::set<LevelSection*>(first.begin(), first.end())));
}

}  // namespace
}  // namespace LevelTests

namespace LevelTests {
namespace {

TEST_F(LevelTest, GizmosDrawTheBoxAndTheRowStartInTheirColours) {
    auto& section = Template("A", {2, 3, 4});
    Engine::Fields::Apply(section, {{"_gizmosColor", Engine::Vector4(1, 0, 0, 1)}});
    auto& positioner = Add<LinearLevelPositioner>("Row");
    // With the transform position switched off, the drawing starts from _startPosition, which lets
    // the end point be checked.
    Engine::Fields::Apply(positioner, {{"_gizmoColor", Engine::Vector4(0, 1, 0, 1)},
                                       {"_useTransformPosition", false},
                                       {"_startPosition", Vector3(1, 0, 0)},
                                       {"_direction", static_cast<int>(Axis::Up)}});
    Runtime().SetDebugDraw(true);
    Engine::Gizmos::BeginPass();
    // Set before the drawing so that the check after it can tell whether each drawer puts the
    // previous colour back.
    Engine::Gizmos::SetColor(Engine::Colors::Blue);
    Runtime().InvokeDrawGizmos();
    EXPECT_EQ(Engine::Gizmos::GetColor(), Engine::Colors::Blue);
    Engine::Gizmos::EndPass();
    const auto& commands = Engine::Gizmos::Commands();
    // One wire mesh comes from the section and the other three commands from the positioner, in
    // that order.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].kind, Engine::GizmoCommand::Kind::WireMesh);
    EXPECT_EQ(commands[0].color, Engine::Vector4(1, 0, 0, 1));
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(commands[i].color, Engine::Vector4(0, 1, 0, 1));
    EXPECT_EQ(commands[2].kind, Engine::GizmoCommand::Kind::Line);
    // One unit up from the start (1, 0, 0).
    EXPECT_EQ(commands[2].to, Vector3(1, 1, 0));
}

}  // namespace
}  // namespace LevelTests
