// The HUD of the real game scene as a player meets it: what it shows, what reads on any ground,
// and what it keeps across reloads.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/navigation/NavAgent.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ConcealmentCue.h"
#include "game/FreedToast.h"
#include "game/Hider.h"
#include "game/HintFade.h"
#include "game/MapManager.h"
#include "game/NameLabel.h"
#include "game/OffscreenTargetIndicator.h"
#include "game/PauseMenu.h"
#include "game/PhotoNote.h"
#include "game/SaveFailureNote.h"
#include "game/Seeker.h"
#include "game/Settings.h"
#include "game/grass/GrassDetector.h"
#include "game/maps/MapData.h"
#include "tests/app/scenes/GameSceneFixture.h"
#include "toolkit/controls/SimpleCharacterController.h"
#include "toolkit/debug_utilities/FpsDisplay.h"

namespace {

class HudTest : public TestSupport::GameSceneTest {
protected:
    void StartSeeking(const std::string& role = "seeker") {
        App::Options options;
        options.role = role;
        LoadGame(options);
        while (!Seeker::Active() || Seeker::Active()->State() != SeekerState::Seeking) Step();
    }
    // The text of a window's or the HUD's direct child.
    std::string TextOf(const std::string& parent, const std::string& child) {
        Engine::Transform* t = Object(parent).GetTransform().Find(child);
        return t ? t->Object().GetComponent<Engine::Text>()->GetText() : "(no " + child + ")";
    }
    Orlemby::DebugUtilities::FpsDisplay& Fps() {
        return *Scene().FindComponent<Orlemby::DebugUtilities::FpsDisplay>();
    }
    // The frame-rate line drawn by the last GUI pass, if any.
    const Engine::GuiLabel* FpsLine() {
        for (const auto& label : Engine::Gui::Labels())
            if (label.text.rfind("FPS: ", 0) == 0) return &label;
        return nullptr;
    }
    // The names of the HUD's visible boxes that a GUI rectangle (top-left origin) touches; the
    // count of visible boxes in `boxes`.
    std::vector<std::string> HudBoxesUnder(const Engine::Rect& gui, int& boxes) {
        const float height = static_cast<float>(Engine::Screen::Height());
        const Engine::Rect r{gui.x, height - gui.y - gui.height, gui.width,
                             gui.height};  // bottom-left origin
        const Engine::Canvas* hud = Object("HUD").GetComponent<Engine::Canvas>();
        std::vector<std::string> under;
        boxes = 0;
        for (const Engine::Graphic* g : Engine::UiSystem::DrawOrder()) {
            if (g->GetCanvas() != hud || g->GetColor().a <= 0.02f) continue;
            ++boxes;
            const Engine::Rect b = g->Rect()->ScreenRect();
            if (r.x < b.XMax() && b.x < r.XMax() && r.y < b.YMax() && b.y < r.YMax())
                under.push_back(g->Object().Name());
        }
        return under;
    }
};

// The sizes the HUD's own placement is held at, portrait and landscape.
constexpr Engine::Vector2Int kHudSizes[] = {{540, 960}, {960, 540},   {360, 540},
                                            {540, 360}, {1080, 1920}, {800, 800}};

TEST_F(HudTest, FrameRateKeyShowsABackedReadoutKeptAcrossReloadsAndLaunches) {
    LoadGame();
    Step(2);
    EXPECT_EQ(FpsLine(), nullptr);
    Input().Tap(Engine::KeyCode::F3);
    Step(2);
    const Engine::GuiLabel* line = FpsLine();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->style.background.a, 0.3f) << "the readout needs a backing to read on light ground";
    EXPECT_TRUE(Settings::ShowFrameRate());

    Manager().ReloadScene();
    Step(2);
    EXPECT_TRUE(Fps().IsEnabled()) << "Next match must keep the readout";
    EXPECT_NE(FpsLine(), nullptr);

    Engine::Prefs::Reload();  // as the next launch reads the file
    EXPECT_TRUE(Settings::ShowFrameRate());
    Input().Tap(Engine::KeyCode::F3);
    Step(2);
    EXPECT_EQ(FpsLine(), nullptr);
    Engine::Prefs::Reload();
    EXPECT_FALSE(Settings::ShowFrameRate());
}

// The readout keeps the HUD's own margin from the screen's corner (the HUD's boxes keep 30 canvas
// units from the edges) and stays clear of every HUD box, portrait and landscape.
TEST_F(HudTest, FrameRateReadoutKeepsTheHudMarginAndClearOfItsBoxes) {
    Settings::SetShowFrameRate(true);
    for (const Engine::Vector2Int size : kHudSizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Engine::Screen::SetSize(size.x, size.y);
        StartSeeking();  // the clock is up too
        Step(2);
        const Engine::GuiLabel* line = FpsLine();
        ASSERT_NE(line, nullptr);
        const float margin = 30 * Object("HUD").GetComponent<Engine::Canvas>()->ScaleFactor();
        const Engine::Rect backing = Engine::Gui::BackingRect(*line);
        EXPECT_NEAR(backing.x, margin, 1.0f);
        EXPECT_NEAR(backing.y, margin, 1.0f);
        int boxes = 0;
        EXPECT_EQ(HudBoxesUnder(backing, boxes), std::vector<std::string>{});
        EXPECT_GT(boxes, 3);
    }
}

// A window resized during a match (no reload): the readout is made anew for the new size, so it
// keeps to the HUD's scale and clear of the level box.
TEST_F(HudTest, FrameRateReadoutFollowsAResizedWindow) {
    Settings::SetShowFrameRate(true);
    Engine::Screen::SetSize(1080, 1920);
    StartSeeking();
    for (const Engine::Vector2Int size : {Engine::Vector2Int{360, 640}, Engine::Vector2Int{960, 540}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Engine::Screen::SetSize(size.x, size.y);
        Step(3);
        const Engine::GuiLabel* line = FpsLine();
        ASSERT_NE(line, nullptr);
        const float margin = 30 * Object("HUD").GetComponent<Engine::Canvas>()->ScaleFactor();
        const Engine::Rect backing = Engine::Gui::BackingRect(*line);
        EXPECT_NEAR(backing.x, margin, 1.0f);
        int boxes = 0;
        EXPECT_EQ(HudBoxesUnder(backing, boxes), std::vector<std::string>{});
        EXPECT_EQ(Scene().FindComponents<Orlemby::DebugUtilities::FpsDisplay>().size(), 1u);
    }
}

// The note that the data folder can't be written: on a backing, a long folder name still on
// the screen, and clear of the HUD's boxes (the clock among them).
TEST_F(HudTest, SaveFailureNoteReadsFitsAndKeepsClearOfTheHud) {
    auto SaveNote = []() -> const Engine::GuiLabel* {
        for (const auto& label : Engine::Gui::Labels())
            if (label.text == Engine::Application::SaveFailureNote()) return &label;
        return nullptr;
    };
    for (const Engine::Vector2Int size : kHudSizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Engine::Screen::SetSize(size.x, size.y);
        StartSeeking();
        // Shown for some seconds from the first time: held on through each size's countdown.
        Engine::Fields::Apply(*Scene().FindComponent<SaveFailureNote>(), {{"_seconds", 1e6f}});
        Engine::Application::ReportSaveFailure(DataDir() / std::string(60, 'x') / "prefs.json",
                                               "Read-only file system");
        Step(2);
        const Engine::GuiLabel* note = SaveNote();
        ASSERT_NE(note, nullptr);
        EXPECT_GT(note->style.background.a, 0.3f);
        const Engine::Rect backing = Engine::Gui::BackingRect(*note);
        EXPECT_GE(backing.x, 0);
        EXPECT_LE(backing.XMax(), static_cast<float>(size.x));
        EXPECT_GE(note->style.fontSize, 10);
        int boxes = 0;
        EXPECT_EQ(HudBoxesUnder(backing, boxes), std::vector<std::string>{});
        EXPECT_GT(boxes, 3);
        // A photo then fails in the same folder: its note shows, and the two never overlap.
        Scene().FindComponent<PhotoNote>()->ShowFailure(DataDir() / "screenshots" / "x.png");
        Step(2);
        EXPECT_TRUE(Scene().FindComponent<PhotoNote>()->Shown());
        note = SaveNote();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(HudBoxesUnder(Engine::Gui::BackingRect(*note), boxes), std::vector<std::string>{});
    }
}

// The match loop of a run is made once per runtime, so each role gets its own.
class HintTest : public HudTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HintTest, FadesAfterAFewSecondsWithItsBacking) {
    {
        const std::string role = GetParam();
        App::Options options;
        options.role = role;
        LoadGame(options);
        const std::string window = role == "seeker" ? "Seeker Window" : "Hider Window";
        auto* hint = Object(window).GetTransform().Find("Hint");
        auto* backing = Object(window).GetTransform().Find("Hint Backing");
        ASSERT_TRUE(hint && backing) << role;
        StepSeconds(1.0f);
        auto alpha = [](Engine::Transform* t) {
            return t->Object().GetComponent<Engine::Graphic>()->GetColor().a;
        };
        EXPECT_GT(alpha(hint), 0.9f) << role;
        EXPECT_GT(alpha(backing), 0.3f) << role;
        StepSeconds(6.0f);
        EXPECT_TRUE(Showing(window)) << role;
        EXPECT_EQ(alpha(hint), 0.0f) << role;
        EXPECT_EQ(alpha(backing), 0.0f) << role;
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoles, HintTest, ::testing::Values("seeker", "hider"));

TEST_F(HudTest, SeekerHintStatesTheCatchRuleInOneLine) {
    StartSeeking();
    const std::string hint = TextOf("Seeker Window", "Hint");
    EXPECT_EQ(hint.find('\n'), std::string::npos);
    EXPECT_NE(hint.find("cone"), std::string::npos) << hint;
    EXPECT_NE(hint.find("grass"), std::string::npos) << hint;
}

TEST_F(HudTest, AWinShowsTheLevelReachedAndTheArrowGoesWithTheMatch) {
    StartSeeking();
    StepSeconds(0.5f);
    for (const auto& hider : Manager().Hiders()) hider->SetCaught(true);
    StepSeconds(1.0f);
    ASSERT_TRUE(Manager().IsGameOver());
    EXPECT_TRUE(Showing("Won Window"));
    EXPECT_EQ(TextOf("Won Window", "Level Reached"), "Level 2 reached");
    // The level label is written at the first frame only: the new level shows after the reload.
    EXPECT_EQ(TextOf("Level Box", "Level"), "Level 1");
    const auto* indicator = Scene().FindComponent<OffscreenTargetIndicator>();
    EXPECT_EQ(indicator->Target(), nullptr);
    EXPECT_FALSE(Object("Arrow Canvas").GetTransform().Find("Arrow")->Object().ActiveSelf());
}

// In the hider role an arrow points at each caged bot off screen, in the bot's colour, and freeing
// one says so by name; the seeker role shows neither.
class CageArrowTest : public HudTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CageArrowTest, CagedBotsArePointedAtAndFreeingOneIsToldInTheHiderRole) {
    {
        const std::string role = GetParam();
        StartSeeking(role);
        const Engine::Camera& camera = *Engine::Camera::Main();
        // The bot farthest from the screen's middle, off screen.
        Hider* far = nullptr;
        for (const auto& ref : Manager().Hiders()) {
            Hider* bot = ref.Get();
            if (!bot || bot == Manager().PlayerHider() || !bot->Object().ActiveInHierarchy()) continue;
            bot->GetComponent<Engine::NavAgent>()->Warp(Engine::Vector3(0.5f, 0, 0.5f));
            const Engine::Vector3 s = camera.WorldToScreenPoint(bot->GetTransform().Position());
            if (s.x < 0 || s.y < 0 || s.x > Engine::Screen::Width() || s.y > Engine::Screen::Height())
                far = bot;
        }
        ASSERT_NE(far, nullptr) << "no bot off screen";
        far->SetCaught(true);
        Step(2);
        int arrows = 0;
        for (const auto* indicator : Scene().FindComponents<OffscreenTargetIndicator>())
            if (indicator->Target() == &far->GetTransform() &&
                indicator->Object().Name() == "Caged Hider Indicator")
                ++arrows;
        EXPECT_EQ(arrows, role == "hider" ? 1 : 0);
        int shown = 0;
        for (auto& child : Object("Arrow Canvas").GetTransform().Children())
            shown += child->Object().Name() == "Cage Arrow" && child->Object().ActiveSelf();
        EXPECT_EQ(shown, role == "hider" ? 1 : 0);

        far->SetCaught(false);
        Step();
        const FreedToast& toast = *Scene().FindComponent<FreedToast>();
        EXPECT_EQ(toast.Shown(), role == "hider");
        if (role == "hider") {
            EXPECT_EQ(TextOf("Freed Toast", "Text"), far->GetComponent<NameLabel>()->Text() + " is free!");
            StepSeconds(2.5f);
            EXPECT_FALSE(toast.Shown());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoles, CageArrowTest, ::testing::Values("seeker", "hider"));

// The end windows keep Photo at hand, undimmed, where the HUD has it: a touch there takes one.
TEST_F(HudTest, PhotoWorksOnTheEndWindows) {
    StartSeeking();
    for (const auto& hider : Manager().Hiders()) hider->SetCaught(true);
    StepSeconds(1.0f);
    ASSERT_TRUE(Showing("Won Window"));
    Engine::Transform* photo = Object("Won Window").GetTransform().Find("End Photo");
    ASSERT_NE(photo, nullptr);
    const Engine::Rect there = photo->Object().GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect hud = Object("Screenshot").GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_NEAR(there.x, hud.x, 0.5f);
    EXPECT_NEAR(there.y, hud.y, 0.5f);
    const Engine::Vector2 center{there.x + there.width / 2, there.y + there.height / 2};
    Input().PointerDown(center).NextFrame().PointerUp();
    Step(4);
    EXPECT_TRUE(Scene().FindComponent<PhotoNote>()->Shown());
}

// The player's hider is checked often enough that the cue keeps up with a run across a patch's
// edge: a few frames after a step from grass onto dirt, or back, the word has followed.
TEST_F(HudTest, TheCueFollowsTheHiderAcrossAnEdgeWithinAFewFrames) {
    StartSeeking("hider");
    StepSeconds(1.0f);  // past the detector's first, randomly delayed check
    const Maps::MapData map =
        Maps::LoadAllMaps()[static_cast<size_t>(Scene().FindComponent<MapManager>()->ActiveMapIndex())];
    // A grass point and a dirt point a unit apart across an edge, clear of obstacles.
    Engine::Vector2 grassAt{-1}, dirtAt{-1};
    for (int x = 2; x < map.field.x - 2 && grassAt.x < 0; ++x)
        for (int z = 2; z < map.field.y - 2 && grassAt.x < 0; ++z) {
            const Engine::Vector2 a{x + 0.5f, z + 0.5f}, b = a + Engine::Vector2{0, 1};
            bool clear = true;
            for (const auto& o : map.obstacles) clear = clear && !o.Covers(a, 1) && !o.Covers(b, 1);
            if (clear && map.GrassAt(a) && !map.GrassAt(b)) grassAt = a, dirtAt = b;
        }
    ASSERT_GE(grassAt.x, 0);
    Hider& player = *Manager().PlayerHider();
    auto& controller = *player.GetComponent<Orlemby::Controls::SimpleCharacterController>();
    const std::string label = TextOf("Concealment", "State");
    for (int trip = 0; trip < 6; ++trip) {
        const bool toGrass = trip % 2 == 1;
        const Engine::Vector2 p = toGrass ? grassAt : dirtAt;
        controller.Teleport({p.x, 0.05f, p.y}, {0, 0, 1}, true);
        Step(5);  // 0.083 s
        EXPECT_EQ(TextOf("Concealment", "State"),
                  toGrass ? ConcealmentCue::kHiddenText : ConcealmentCue::kExposedText)
            << "trip " << trip;
    }
}

TEST_F(HudTest, TheOffscreenArrowDrawsUnderTheHud) {
    LoadGame();
    EXPECT_LT(Object("Arrow Canvas").GetComponent<Engine::Canvas>()->SortingOrder(),
              Object("HUD").GetComponent<Engine::Canvas>()->SortingOrder());
}

// The hider role's cue follows the player's hider in and out of grass, with a word and an icon
// that both change; the seeker role never shows it.
class ConcealmentCueTest : public HudTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ConcealmentCueTest, FollowsTheGrassInTheHiderRoleOnly) {
    const bool hiding = GetParam() == "hider";
    App::Options options;
    options.role = GetParam();
    options.autoplay = true;
    LoadGame(options);
    auto& box = *Object("HUD").GetTransform().Find("Concealment");
    const Hider* player = Manager().PlayerHider();
    int hidden = 0, exposed = 0;
    for (int frame = 0; frame < 60 * 30 && !Manager().IsGameOver(); ++frame) {
        Step();
        const bool running = Seeker::Active() != nullptr && !player->Caught();
        if (!hiding || !running) {
            EXPECT_FALSE(box.Object().ActiveSelf()) << frame;
            continue;
        }
        ASSERT_TRUE(box.Object().ActiveSelf()) << frame;
        const bool inGrass = player->GrassDetector()->InGrass();
        const std::string text = box.Find("State")->Object().GetComponent<Engine::Text>()->GetText();
        const auto texture = box.Find("Eye")->Object().GetComponent<Engine::Image>()->GetTexture();
        EXPECT_EQ(text, inGrass ? ConcealmentCue::kHiddenText : ConcealmentCue::kExposedText) << frame;
        EXPECT_EQ(texture, inGrass ? ConcealmentCue::ShutEye() : ConcealmentCue::OpenEye()) << frame;
        (inGrass ? hidden : exposed)++;
    }
    if (hiding) {
        EXPECT_GT(hidden, 0) << "the built-in player never hid";
        EXPECT_GT(exposed, 0);
    }
    StepSeconds(1.0f);
    if (Manager().IsGameOver()) {
        EXPECT_FALSE(box.Object().ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoles, ConcealmentCueTest, ::testing::Values("seeker", "hider"));

// Names are drawn in the GUI pass, after every canvas: one touching a HUD element or an open
// window would be drawn over it.
class NameLabelPlacementTest : public HudTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Name labels of the last GUI pass that touch a shown, visible UI element; counts the ones
    // on the screen in onScreen.
    int LabelsOverUi(int& onScreen) {
        int over = 0;
        const float height = static_cast<float>(Engine::Screen::Height());
        for (const auto& label : Engine::Gui::Labels()) {
            if (label.text.rfind("FPS: ", 0) == 0) continue;
            const Engine::Rect t = Engine::Gui::TextRect(label);
            const Engine::Rect text{t.x, height - t.y - t.height, t.width, t.height};
            const auto width = static_cast<float>(Engine::Screen::Width());
            if (text.x < width && text.XMax() > 0 && text.y < height && text.YMax() > 0) ++onScreen;
            for (const Engine::Graphic* g : Engine::UiSystem::DrawOrder()) {
                const auto* asText = dynamic_cast<const Engine::Text*>(g);
                if (g->GetColor().a <= 0.02f || (asText && asText->GetText().empty())) continue;
                const Engine::Rect r = g->Rect()->ScreenRect();
                if (text.x < r.XMax() && r.x < text.XMax() && text.y < r.YMax() && r.y < text.YMax()) {
                    ADD_FAILURE() << "\"" << label.text << "\" over " << g->Object().Name();
                    ++over;
                }
            }
        }
        return over;
    }
};

TEST_P(NameLabelPlacementTest, NamesNeverTouchTheHudAndHideUnderAnOpenWindow) {
    App::Options options;
    options.role = GetParam();
    options.autoplay = true;
    LoadGame(options);
    int onScreen = 0, over = 0;
    for (int frame = 0; frame < 60 * 12 && !Manager().IsGameOver() && over == 0; ++frame) {
        Step();
        over += LabelsOverUi(onScreen);
    }
    EXPECT_GT(onScreen, 0) << "no name was drawn on the screen at all";

    PauseMenu::PauseActiveScene();  // the built-in player owns the keys; focus loss opens it too
    Step(2);
    ASSERT_TRUE(Showing("Pause Window"));
    onScreen = 0;
    EXPECT_EQ(LabelsOverUi(onScreen), 0) << "names drawn over the pause window";
}

INSTANTIATE_TEST_SUITE_P(BothRoles, NameLabelPlacementTest, ::testing::Values("seeker", "hider"));

}  // namespace
