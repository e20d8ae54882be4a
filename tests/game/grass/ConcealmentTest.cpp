#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/grass/GrassDetector.h"
#include "game/grass/HiderTransparency.h"
#include "tests/game/grass/GrassTestSupport.h"

namespace {

using Engine::Vector3;
using Engine::Fields::Apply;

class ConcealmentTest : public GrassTest::GrassSceneTest {
protected:
    // A hider with a detector checking every period; the field's first frame is rendered.
    GrassDetector& MakeHider(Vector3 position, float period = 0.2f,
                             const std::function<void(Engine::SceneObject&)>& more = {}) {
        LoadField(GrassTest::FieldSettings(), [&](Engine::Scene& scene, GrassField::Rig& r) {
            hider = &scene.CreateObject("Hider");
            hider->GetTransform().SetPosition(position);
            auto& d = hider->AddComponent<GrassDetector>();
            Apply(d, {{"_grassManager", static_cast<Engine::Object*>(r.manager)},
                      {"_holeCheckMaxWait", period}});
            d.OnStateChanged().Add([this, &d] { changes.push_back(d.InGrass()); });
            if (more) more(*hider);
        });
        return *hider->GetComponent<GrassDetector>();
    }

    Engine::SceneObject* hider = nullptr;
    std::vector<bool> changes;
};

TEST_F(ConcealmentTest, DetectorCreatedInGrassReportsFalseUntilItsFirstCheck) {
    auto& detector = MakeHider({4, 0, 6});
    // The first check comes 0.2 to 0.7 s after creation: never before 0.2 s.
    StepSeconds(0.19f, 0.01f);
    EXPECT_FALSE(detector.InGrass());
    EXPECT_TRUE(changes.empty());
    StepSeconds(0.52f, 0.01f);
    EXPECT_TRUE(detector.InGrass());
    EXPECT_EQ(changes, std::vector<bool>{true});
    // Same answer again and again: no event.
    StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(changes, std::vector<bool>{true});
    // Walk out of the grass.
    hider->GetTransform().SetPosition({8, 0, 6});
    StepSeconds(0.25f, 0.05f);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ConcealmentTest, ALongFrameRunsOneCheckAndDropsTheRemainder) {
    auto& detector = MakeHider({4, 0, 6});
    Step(1, 0.001f);  // the mask's first frame
    Step(1, 0.7f);    // past any phase: one check, counter back to 0
    EXPECT_TRUE(detector.InGrass());
    hider->GetTransform().SetPosition({8, 0, 6});
    Step(1, 0.35f);  // one check at 0.35; had 0.15 been carried, 0.05 more would check again
    EXPECT_FALSE(detector.InGrass());
    hider->GetTransform().SetPosition({4, 0, 6});
    Step(1, 0.05f);
    EXPECT_FALSE(detector.InGrass());
    Step(3, 0.05f);
    EXPECT_TRUE(detector.InGrass());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ConcealmentTest, SwitchedOffDetectorKeepsItsValue) {
    auto& detector = MakeHider({4, 0, 6});
    Step(1, 0.001f);
    Step(1, 0.7f);
    detector.SetEnabled(false);
    hider->GetTransform().SetPosition({8, 0, 6});
    StepSeconds(2.0f, 0.1f);
    EXPECT_TRUE(detector.InGrass());
    detector.SetEnabled(true);
    StepSeconds(0.3f, 0.1f);
    EXPECT_FALSE(detector.InGrass());
}

class TransparencyTest : public ConcealmentTest {
protected:
    // A body renderer with the given shader beside the detector.
    Engine::MeshRenderer& AddBody(const char* shader) {
        auto& body = hider->AddComponent<Engine::MeshRenderer>();
        auto material = std::make_shared<Engine::Material>(shader);
        body.SetMaterial(material);
        hider->AddComponent<Engine::MeshFilter>().SetMesh(Engine::Primitives::Box());
        Engine::PropertyBlock block;
        block.SetColor("_Color", {1, 0, 0, 1});
        body.SetPropertyBlock(block);
        auto& fade = hider->AddComponent<HiderTransparency>();
        Apply(fade, {{"_renderer", static_cast<Engine::Object*>(&body)}});
        return body;
    }
    static float Alpha(const Engine::Renderer& r) { return r.CurrentPropertyBlock().GetFloat("_Alpha"); }
};

TEST_F(TransparencyTest, FadesOutOverTwoFramesAndBackInKeepingTheColour) {
    MakeHider({4, 0, 6}, 0.01f);
    auto& body = AddBody("Transparent/Diffuse");
    StepSeconds(0.6f, 0.05f);  // checked by now; the fade may have begun
    ASSERT_TRUE(hider->GetComponent<GrassDetector>()->InGrass());
    EXPECT_FALSE(body.IsEnabled());

    // Out of grass, frame by frame at speed 10.
    hider->GetTransform().SetPosition({8, 0, 6});
    Step(1, 0.05f);  // the check in this frame flips the detector; the fade follows
    EXPECT_TRUE(body.IsEnabled());
    EXPECT_FLOAT_EQ(Alpha(body), 0.5f);
    EXPECT_EQ(body.CurrentPropertyBlock().GetColor("_Color"), Engine::Color(1, 0, 0, 1));
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(Alpha(body), 1.0f);

    hider->GetTransform().SetPosition({4, 0, 6});
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(Alpha(body), 0.5f);
    EXPECT_TRUE(body.IsEnabled());
    Step(1, 0.05f);
    EXPECT_FALSE(body.IsEnabled());
    EXPECT_FLOAT_EQ(Alpha(body), 0.5f);  // off at 0: the block is left as it was
}

TEST_F(TransparencyTest, ABodyWithoutAlphaIsNeverSwitchedOff) {
    MakeHider({4, 0, 6}, 0.01f);
    auto& body = AddBody("Lit/Diffuse");
    StepSeconds(1.0f, 0.05f);
    ASSERT_TRUE(hider->GetComponent<GrassDetector>()->InGrass());
    EXPECT_TRUE(body.IsEnabled());
    EXPECT_FALSE(body.CurrentPropertyBlock().Has(Engine::ShaderIds::Alpha()));
}

}  // namespace

#include "engine/render/TrailRenderer.h"
#include "game/grass/HiderTrail.h"

namespace {

// A trail renderer, switched off, with its burst component, made with the hider.
void AddTrail(Engine::SceneObject& hider) {
    hider.AddComponent<Engine::TrailRenderer>().SetEmitting(false);
    auto& bursts = hider.AddComponent<HiderTrail>();
    Apply(bursts, {{"_detector", static_cast<Engine::Object*>(hider.GetComponent<GrassDetector>())},
                   {"_trailTime", 0.75f}});
}

using TrailTest = ConcealmentTest;

TEST_F(TrailTest, BurstsOfOneSecondEveryTwoAndAFreshBurstOnEnteringGrass) {
    MakeHider({8, 0, 6}, 0.01f, AddTrail);  // bare ground
    auto& trail = *hider->GetComponent<Engine::TrailRenderer>();
    EXPECT_FLOAT_EQ(trail.Time(), 0.75f);
    const float dt = 0.125f;  // exact in binary, so phase ends fall on frames
    Step(15, dt);
    EXPECT_FALSE(trail.Emitting());  // not touched at creation; silent for 2 s
    Step(1, dt);
    EXPECT_TRUE(trail.Emitting());
    Step(4, dt);
    // Into the grass half a second into the burst: a full second from here.
    hider->GetTransform().SetPosition({4, 0, 6});
    Step(7, dt);
    EXPECT_TRUE(trail.Emitting());
    // Leaving the grass changes nothing: the burst ends a second after it began.
    hider->GetTransform().SetPosition({8, 0, 6});
    Step(1, dt);
    EXPECT_FALSE(trail.Emitting());
    Step(15, dt);
    EXPECT_FALSE(trail.Emitting());
    Step(1, dt);
    EXPECT_TRUE(trail.Emitting());
}

}  // namespace
