/*
 * Checks how random gamertags are drawn and how name labels place them over characters on screen.
 * The gamertag test runs without a scene, while the others use a fixture that fixes the screen at
 * 400 by 800 and hands the runtime a render pipeline before loading. Label fields are filled
 * inside the Load callback, and a Step then draws a frame. The results are read twice, from the
 * label component itself and from the list the Gui holds, and the two have to match.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

#include "engine/pipeline/RenderPipeline.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "game/GamertagManager.h"
#include "game/NameLabel.h"
#include "tests/support/SceneTest.h"

namespace {

using Engine::Fields::Apply;

// Writes the list straight into the manager's field, so a test needs no asset file. An empty list
// goes in as it is.
std::shared_ptr<GamertagManager> Names(std::vector<std::string> names) {
    auto g = std::make_shared<GamertagManager>();
    Engine::Fields::Set(*g, "_gamertags", std::move(names));
    return g;
}

TEST(Gamertags, EveryNameOnceBeforeAnyComesAgain) {
    Engine::Random::InitState(5);
    auto names = Names({"a", "b", "c", "d"});
    for (int round = 0; round < 3; ++round) {
        // A set drops duplicates, so four draws give size 4 only when each name came once; a, b,
        // a, d would give 3. It starts afresh each round because names may come again in the next
        // one.
        std::set<std::string> drawn;
        for (int i = 0; i < 4; ++i) drawn.insert(names->GetRandomGamertag());
        EXPECT_EQ(drawn.size(), 4u) << "round " << round;
    }
    EXPECT_THROW(Names({})->GetRandomGamertag(), std::out_of_range);
}

class NameLabelTest : public TestSupport::SceneTest {
protected:
    // The size is shared by the whole process, so it is saved here and put back by the destructor.
    // The initializer runs before the body; read any later, it would save 400 by 800.
    NameLabelTest() : _previous(Engine::Screen::Size()) { Engine::Screen::SetSize(400, 800); }
    ~NameLabelTest() override { Engine::Screen::SetSize(_previous.x, _previous.y); }

    void SetUp() override {
        SceneTest::SetUp();
        Runtime().SetRenderPipeline(std::make_shared<Engine::RenderPipeline>());
    }
    void BuildCamera(Engine::Scene& scene) {
        auto& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Engine::Camera>();
    }

    // Null when no label has exactly this text. The pointer leads into the Gui's list, so look it
    // up again after a Step instead of keeping it.
    const Engine::GuiLabel* Drawn(const std::string& text) const {
        const auto& labels = Engine::Gui::Labels();
        auto it = std::find_if(labels.begin(), labels.end(), [&](auto& l) { return l.text == text; });
        return it == labels.end() ? nullptr : &*it;
    }

    Engine::Camera* camera = nullptr;

private:
    Engine::Vector2Int _previous;
};

TEST_F(NameLabelTest, DrawsItsNameCentredAboveTheHeadAndNothingBehindTheCamera) {
    NameLabel* label = nullptr;
    Engine::SceneObject* hider = nullptr;
    Load([&](Engine::Scene& scene) {
        BuildCamera(scene);
        hider = &scene.CreateObject("Hider");
        label = &hider->AddComponent<NameLabel>();
        Apply(*label,
              {{"_gamertags", std::static_pointer_cast<Engine::Asset>(Names({"Fern"}))}, {"_height", 2.0f}});
    });
    // With a single name in the list the random pick is certain, and it is already made when Load
    // returns, before any Step.
    EXPECT_EQ(label->Text(), "Fern");
    Step(1);
    const Engine::GuiLabel* drawn = Drawn("Fern");
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(label->Shown());
    const Engine::Vector3 head = camera->WorldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(drawn->rect.Center().x, head.x, 0.5f);
    // Screen points count y from the bottom, so a head at y 500 means a rect ending at 300.
    EXPECT_NEAR(drawn->rect.YMax(), 800 - head.y, 0.5f);  // bottom edge at the head, top-left origin

    // The camera stands at z -10, so this is ten units behind it.
    hider->GetTransform().SetPosition({0, 0, -20});
    Step(1);
    EXPECT_FALSE(label->Shown());
    EXPECT_EQ(Drawn("Fern"), nullptr);
}

TEST_F(NameLabelTest, AnAuthoredNameWinsOverTheList) {
    // Set before Created, as a scene builder does.
    Load([&](Engine::Scene& scene) {
        BuildCamera(scene);
        // Both sources are filled, so the list could supply a name too; only precedence keeps
        // "Fern" off the screen.
        Apply(scene.CreateObject("Player").AddComponent<NameLabel>(),
              {{"_name", std::string("You")},
               {"_gamertags", std::static_pointer_cast<Engine::Asset>(Names({"Fern"}))}});
    });
    Step(1);
    EXPECT_NE(Drawn("You"), nullptr);
    EXPECT_EQ(Drawn("Fern"), nullptr);
}

TEST_F(NameLabelTest, NamesNeverOverlapTheNearerKeepsItsPlace) {
    // Five characters side by side at nearly the same spot, the first nearest the camera: their
    // names would all land on one another.
    std::vector<NameLabel*> labels;
    const std::vector<std::string> names{"Sorrel", "Yarrow", "Heather", "Thistle", "Bramble"};
    Load([&](Engine::Scene& scene) {
        BuildCamera(scene);
        for (size_t i = 0; i < names.size(); ++i) {
            auto& o = scene.CreateObject(names[i]);
            // The fifth stands at x 0.4, z 0.8. Distance from the camera grows with the index, so
            // labels[0] is the nearest.
            o.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0.2f * static_cast<float>(i)});
            auto& label = o.AddComponent<NameLabel>();
            Apply(label, {{"_name", names[i]}});
            labels.push_back(&label);
        }
    });
    Step(1);
    ASSERT_TRUE(labels[0]->Shown());
    const Engine::Vector3 head = camera->WorldToScreenPoint({0, 2, 0});
    // ShownText is compared with y counted from the bottom, without the flip a Gui rect needs, and
    // may be up to 15 pixels off.
    EXPECT_NEAR(labels[0]->ShownText().y, head.y, 0.5f * 30) << "the nearest stays at its head";
    int shown = 0;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]->Shown()) continue;
        ++shown;
        for (size_t j = i + 1; j < labels.size(); ++j) {
            if (!labels[j]->Shown()) continue;
            const Engine::Rect a = labels[i]->ShownText(), b = labels[j]->ShownText();
            // Two rects overlap only if they do so on both axes. The comparisons are strict, so
            // names that merely touch pass: heights 10 to 20 and 20 to 30 share no area.
            EXPECT_FALSE(a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax())
                << names[i] << " and " << names[j];
        }
    }
    EXPECT_GE(shown, 2) << "a farther name is stacked above, not only dropped";
    EXPECT_LT(shown, 5) << "with no room left the farthest are dropped";
    // A dropped name must leave no entry in the Gui's list.
    EXPECT_EQ(static_cast<int>(Engine::Gui::Labels().size()), shown);
}

}  // namespace
