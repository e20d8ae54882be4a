// The marker under each hider tells what the catch rule says: on a grid of positions around a
// seeker by the grass and a wall, the red "catchable" look shows exactly where the rule catches;
// in grass the body dims (hider role) or the disc goes with the faded body (seeker role).

#include <gtest/gtest.h>

#include <memory>

#include "app/scenes/PresentationBuilder.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/PropertyBlock.h"
#include "game/HiderMarker.h"
#include "tests/game/ArenaTest.h"

using Engine::Vector3;

namespace {

class HiderMarkerTest : public MatchTest::ArenaTest {
protected:
    // A hider with a body of the given material, its colour and its marker.
    HiderMarker& MarkedHider(Vector3 p, const char* material) {
        Hider& hider = MakeHider("Hider", p);
        auto& body = Create("Body", &hider.GetTransform());
        body.AddComponent<Engine::MeshFilter>().SetMesh(Engine::Primitives::Capsule());
        bodyRenderer = &body.AddComponent<Engine::MeshRenderer>();
        bodyRenderer->SetMaterial(std::make_shared<Engine::Material>(material));
        Engine::Fields::Apply(hider, {{"_renderer", static_cast<Engine::Object*>(bodyRenderer)},
                                      {"_color", Engine::Vector4(0.2f, 0.6f, 1, 1)}});
        return App::SceneParts::AddHiderMarker(Scene(), hider, bodyRenderer);
    }
    Engine::Color BodyColor() {
        Engine::PropertyBlock block;
        bodyRenderer->GetPropertyBlock(block);
        return block.GetColor("_Color");
    }
    Engine::Renderer& Disc(HiderMarker& marker) {
        return *marker.GetTransform().Find("Marker")->Object().GetComponent<Engine::Renderer>();
    }
    // A seeker that counts for long (the active one, so nobody is caught) and its hunting twin
    // at the same spot, against which the rule is asked.
    Seeker& CountingWithTwin(Vector3 p, Vector3 forward) {
        Seeker& twin = MakeSeeker(p, forward);
        twin.StartCountdown();
        Step();
        Seeker& counting = MakeSeeker(p, forward);
        Engine::Fields::Apply(counting, {{"_countdownSeconds", 1000}});
        counting.StartCountdown();
        Step();
        EXPECT_EQ(twin.State(), SeekerState::Seeking);
        return twin;
    }

    Engine::Renderer* bodyRenderer = nullptr;
};

TEST_F(HiderMarkerTest, CatchableLookShowsExactlyWhereTheRuleCatches) {
    LoadArena();
    HiderMarker& marker = MarkedHider({1, 0, 18}, "Lit/Diffuse");
    Hider& hider = *marker.GetComponent<Hider>();
    // Between the grass (x, z 2..6) and the wall (x 15), facing the grass's corner.
    const struct {
        const char* what;
        Vector3 seeker, forward;
    } rows[] = {
        {"by the grass", {7.5f, 0, 7.5f}, {-0.7f, 0, -0.7f}},
        {"facing the wall", {13.5f, 0, 10}, {1, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Seeker& twin = CountingWithTwin(row.seeker, row.forward);
        int catchable = 0, safe = 0;
        for (float dx = -3.5f; dx <= 3.5f; dx += 0.5f)
            for (float dz = -3.5f; dz <= 3.5f; dz += 0.5f) {
                hider.GetTransform().SetPosition(row.seeker + Vector3(dx, 0, dz));
                StepSeconds(0.25f);  // every detector has checked again
                ASSERT_FALSE(hider.Caught());
                const bool rule = hider.CatchTest(twin);
                (rule ? catchable : safe)++;
                EXPECT_EQ(marker.Shown() == HiderMarker::Look::Catchable, rule) << dx << ", " << dz;
                EXPECT_EQ(marker.Shown() == HiderMarker::Look::InGrass, hider.GrassDetector()->InGrass());
            }
        EXPECT_GT(catchable, 10);
        EXPECT_GT(safe, 100);
    }
}

TEST_F(HiderMarkerTest, GrassDimsTheBodyOrHidesTheDiscAndTheCatchableLookIsRed) {
    const struct {
        const char* material;
        bool discInGrass;
        bool dimmedInGrass;
    } roles[] = {{"Lit/Diffuse", true, true}, {"Transparent/Diffuse", false, false}};
    for (const auto& role : roles) {
        SCOPED_TRACE(role.material);
        LoadArena();
        HiderMarker& marker = MarkedHider({4, 0, 4}, role.material);  // in the grass
        SettleDetectors();
        ASSERT_EQ(marker.Shown(), HiderMarker::Look::InGrass);
        EXPECT_EQ(Disc(marker).IsEnabled(), role.discInGrass);
        EXPECT_EQ(BodyColor().b < 0.5f, role.dimmedInGrass) << BodyColor().b;

        marker.GetTransform().SetPosition({10, 0, 14});  // in the open, no seeker
        SettleDetectors();
        EXPECT_EQ(marker.Shown(), HiderMarker::Look::Exposed);
        EXPECT_TRUE(Disc(marker).IsEnabled());
        EXPECT_NEAR(BodyColor().b, 1, 1e-4f);

        CountingWithTwin({10, 0, 12.5f}, {0, 0, 1});  // 1.5 ahead: caught once it hunts
        Step();
        EXPECT_EQ(marker.Shown(), HiderMarker::Look::Catchable);
        EXPECT_GT(BodyColor().r, BodyColor().b);
        Engine::PropertyBlock disc;
        Disc(marker).GetPropertyBlock(disc);
        EXPECT_GT(disc.GetColor("_Color").r, 0.9f);

        marker.GetComponent<Hider>()->SetCaught(true);
        Step();
        EXPECT_EQ(marker.Shown(), HiderMarker::Look::Caught);
        EXPECT_FALSE(Disc(marker).IsEnabled());
    }
}

}  // namespace
