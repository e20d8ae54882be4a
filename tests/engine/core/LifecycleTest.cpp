/*
 * Fixes the order in which components hear about their life, from creation through the phases of a
 * frame to destruction and quitting. Recorders write "object.hook" into a shared journal; a test
 * takes the journal after each action and compares it as a whole, so an extra or misplaced call
 * fails as well as a missing one. Frame lengths are chosen around the fixed step of 0.02 seconds
 * to decide whether physics runs. Other components destroy, reload or throw in the middle of a
 * frame, to show that the frame still completes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/SceneTest.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TestSupport::Journal;
using TestSupport::Recorder;

namespace {

class Lifecycle : public TestSupport::SceneTest {
protected:
    // A parent "A" with a child "B", each with a recorder, brought to life by a scene load.
    void LoadPair() {
        Load([this](Engine::Scene& scene) {
            auto& a = scene.CreateObject("A");
            a.AddComponent<Recorder>(journal);
            auto& b = scene.CreateObject("B", &a.GetTransform());
            b.AddComponent<Recorder>(journal);
            // The pointer is set inside the build function, so each load makes it refer to the new
            // scene's object and not to the destroyed one.
            _a = &a;
        });
    }
    SceneObject& A() { return *_a; }
    SceneObject& B() { return A().GetTransform().GetChild(0).Object(); }
    // Taking the journal also empties it, so each check sees just what happened since the last
    // one.
    Journal Take() { return std::exchange(journal, {}); }

    Journal journal;

private:
    SceneObject* _a = nullptr;
};

TEST_F(Lifecycle, LoadThenOneFrameRunsEveryPhaseInSceneOrder) {
    LoadPair();
    // Each object is created and enabled before the next one is touched, with the parent ahead of
    // its child.
    EXPECT_THAT(Take(), ElementsAre("A.Created", "A.Enabled", "B.Created", "B.Enabled"));
    Step(1, 0.02f);  // exactly one fixed step
    // Within a frame the order is by phase, then by object: both objects finish a phase before
    // either starts the next.
    EXPECT_THAT(Take(),
                ElementsAre("A.FirstFrame", "B.FirstFrame", "A.PhysicsStep", "B.PhysicsStep", "A.Frame",
                            "B.Frame", "A.LateFrame", "B.LateFrame", "A.DrawGui", "B.DrawGui"));
    Step(1, 0.005f);  // no fixed step this frame, and FirstFrame only once
    EXPECT_THAT(Take(),
                ElementsAre("A.Frame", "B.Frame", "A.LateFrame", "B.LateFrame", "A.DrawGui", "B.DrawGui"));
}

TEST_F(Lifecycle, DeactivationReachesTheSubtreeAndReactivationDoesNotCreateAgain) {
    LoadPair();
    // This frame uses up FirstFrame, so the journal after it is not mixed with starting hooks.
    Step(1, 0.005f);
    Take();
    A().SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("A.Disabled", "B.Disabled"));
    Step(1, 0.005f);
    EXPECT_THAT(Take(), IsEmpty());
    A().SetActive(true);
    // FirstFrame does not come again either: the journal holds just the two Enabled calls.
    EXPECT_THAT(Take(), ElementsAre("A.Enabled", "B.Enabled"));
    // The child's own flag keeps it out while the parent comes back.
    B().SetActive(false);
    A().SetActive(false);
    A().SetActive(true);
    // The child is already off when its parent changes, so it hears neither the parent going nor
    // the parent coming back.
    EXPECT_THAT(Take(), ElementsAre("B.Disabled", "A.Disabled", "A.Enabled"));
}

TEST_F(Lifecycle, SwitchedOffComponentGetsNoFrameHooksButIsCreated) {
    Load([this](Engine::Scene& scene) {
        auto& a = scene.CreateObject("A");
        // The component is switched off while the scene is still being built, so it has not been
        // enabled by then.
        a.AddComponent<Recorder>(journal).SetEnabled(false);
    });
    EXPECT_THAT(Take(), ElementsAre("A.Created"));
    Step(2, 0.02f);
    EXPECT_THAT(Take(), IsEmpty());
    Scene().Find("A")->GetComponent<Recorder>()->SetEnabled(true);
    Step(1, 0.005f);
    // Enabled comes at once from SetEnabled. The first frame after that brings the FirstFrame that
    // was held back while the component was off.
    EXPECT_THAT(Take(), ElementsAre("A.Enabled", "A.FirstFrame", "A.Frame", "A.LateFrame", "A.DrawGui"));
}

class DestroyOnFrame final : public Component {
protected:
    void Frame() override {
        // The second frame is chosen so that the first can pass undisturbed and take the starting
        // hooks with it.
        if (Time::FrameCount() == 2) GetScene().Destroy(Object());
    }
};

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndEmptiesRefs) {
    LoadPair();
    A().AddComponent<DestroyOnFrame>();
    Ref<Recorder> ref = B().GetComponent<Recorder>();
    Step(1, 0.005f);
    Take();
    Step(1, 0.005f);
    // The destroyed object and its child still go through the rest of the frame. At its end the
    // whole subtree is disabled before any part of it is destroyed.
    EXPECT_THAT(Take(), ElementsAre("A.Frame", "B.Frame", "A.LateFrame", "B.LateFrame", "A.DrawGui",
                                    "B.DrawGui", "A.Disabled", "B.Disabled", "A.Destroyed", "B.Destroyed"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(Scene().Find("A"), nullptr);
    EXPECT_TRUE(Scene().Roots().empty());
}

TEST_F(Lifecycle, ReloadDestroysTheOldSceneBeforeTheNewOneComesToLife) {
    LoadPair();
    Step(1, 0.005f);
    Take();
    // The second load replaces the first scene. Here no frame is running, so the change happens
    // within the call and needs no step.
    LoadPair();
    EXPECT_THAT(Take(), ElementsAre("A.Disabled", "B.Disabled", "A.Destroyed", "B.Destroyed", "A.Created",
                                    "A.Enabled", "B.Created", "B.Enabled"));
}

class ReloadOnFrame final : public Component {
protected:
    void Frame() override { GetScene().GetRuntime()->ReloadActiveScene(); }
};

TEST_F(Lifecycle, ReloadAskedForInAFrameHappensAtItsEnd) {
    int builds = 0;
    Load([&](Engine::Scene& scene) {
        ++builds;
        auto& a = scene.CreateObject("A");
        a.AddComponent<Recorder>(journal);
        // Only the first build gets the component that asks for a reload; otherwise the new scene
        // would ask again in its own first frame.
        if (builds == 1) a.AddComponent<ReloadOnFrame>();
    });
    Take();
    Step(1, 0.005f);
    EXPECT_EQ(builds, 2);
    // The old object finishes its frame and is torn down, and the new one is created in the same
    // step. It has no frame hooks yet.
    EXPECT_THAT(Take(), ElementsAre("A.FirstFrame", "A.Frame", "A.LateFrame", "A.DrawGui", "A.Disabled",
                                    "A.Destroyed", "A.Created", "A.Enabled"));
}

TEST_F(Lifecycle, QuitSendsQuittingToEveryLiveComponentOnceThenUnloads) {
    LoadPair();
    // An inactive object still has to be told about quitting. It is missing from the Disabled
    // entries later because it was disabled here already.
    B().SetActive(false);
    auto& kept = Create("K");
    kept.AddComponent<Recorder>(journal);
    // The kept object sits outside the scene's normal unloading, which is why it must be seen to
    // get both the notice and its destruction.
    Scene().KeepAcrossLoads(kept);
    Take();
    Runtime().Quit();
    Runtime().Quit();
    // Every Quitting comes before the first teardown, so a component can still use the others
    // while it handles it. The second Quit adds nothing.
    EXPECT_THAT(Take(), ElementsAre("A.Quitting", "B.Quitting", "K.Quitting", "A.Disabled", "A.Destroyed",
                                    "B.Destroyed", "K.Disabled", "K.Destroyed"));
}

class Faulty final : public Component {
protected:
    void Frame() override { throw std::runtime_error("boom"); }
};

TEST_F(Lifecycle, AnExceptionEscapingAHookIsLoggedAndTheFrameGoesOn) {
    LoadPair();
    A().AddComponent<Faulty>();
    Take();
    Step(1, 0.005f);
    // The Recorder on the same object as the failing component loses no hook: a fault stops one
    // component, not its object or the phase.
    EXPECT_THAT(Take(), ElementsAre("A.FirstFrame", "B.FirstFrame", "A.Frame", "B.Frame", "A.LateFrame",
                                    "B.LateFrame", "A.DrawGui", "B.DrawGui"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The log entry carries the object's name as its context, so the message can be traced to it.
    EXPECT_EQ(log.Entries().back().context, "A");
    EXPECT_NE(log.Entries().back().message.find("boom"), std::string::npos);
}

// Records its hooks like a Recorder and throws from the one it is told to.
class FaultyRecorder final : public Recorder {
public:
    FaultyRecorder(Journal& journal, std::string hook) : Recorder(journal), _hook(std::move(hook)) {}

protected:
    void Created() override {
        Run("Created", [this] { Recorder::Created(); });
    }
    void Enabled() override {
        Run("Enabled", [this] { Recorder::Enabled(); });
    }
    void FirstFrame() override {
        Run("FirstFrame", [this] { Recorder::FirstFrame(); });
    }
    void PhysicsStep() override {
        Run("PhysicsStep", [this] { Recorder::PhysicsStep(); });
    }
    void Frame() override {
        Run("Frame", [this] { Recorder::Frame(); });
    }
    void LateFrame() override {
        Run("LateFrame", [this] { Recorder::LateFrame(); });
    }
    void DrawGui() override {
        Run("DrawGui", [this] { Recorder::DrawGui(); });
    }

private:
    template <class F>
    void Run(const char* hook, F note) {
        // The hook is recorded before the throw, so the journal shows where the failure happened
        // and the test can search on from there.
        note();
        if (_hook == hook) throw std::runtime_error("boom");
    }
    std::string _hook;
};

TEST_F(Lifecycle, AComponentWhoseHookThrowsIsLoggedOnceAndSwitchedOffWhileTheRestGoesOn) {
    for (const char* hook :
         {"Created", "Enabled", "FirstFrame", "PhysicsStep", "Frame", "LateFrame", "DrawGui"}) {
        SCOPED_TRACE(hook);
        // All rounds share one log, so it is emptied to let the single error below be counted for
        // this hook alone.
        log.Clear();
        Load([&](Engine::Scene& scene) {
            scene.CreateObject("F").AddComponent<FaultyRecorder>(journal, hook);
            scene.CreateObject("B").AddComponent<Recorder>(journal);
        });
        // Each step is exactly one fixed step long, so PhysicsStep is reached as well. Three
        // frames show whether a failing hook would be called again.
        Step(3, 0.02f);
        const Journal all = Take();
        const std::string failed = std::string("F.") + hook;
        // Loading also tears down the scene of the previous round, whose entries land in the same
        // journal. They come before this point and so do not count as following the failure.
        const auto at = std::find(all.begin(), all.end(), failed);
        ASSERT_NE(at, all.end());
        // After the failure the faulty component hears only that it was switched off.
        Journal faultyAfter;
        for (auto it = at + 1; it != all.end(); ++it)
            if (it->rfind("F.", 0) == 0) faultyAfter.push_back(*it);
        // A component that failed in Created was never enabled, so there is no Disabled to pair
        // with it. After a failure in a later hook, Enabled has been called and Disabled must
        // follow.
        if (std::string(hook) == "Created") {
            EXPECT_THAT(faultyAfter, IsEmpty());
        } else {
            EXPECT_THAT(faultyAfter, ElementsAre("F.Disabled"));
        }
        EXPECT_EQ(std::count(all.begin(), all.end(), "B.Frame"), 3);
        EXPECT_EQ(std::count(all.begin(), all.end(), "B.LateFrame"), 3);
        // One error over three frames means that the component was switched off at the first
        // failure and not called again.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string message = log.Entries().back().message;
        EXPECT_EQ(log.Entries().back().context, "F");
        EXPECT_NE(message.find(std::string(hook) + " of "), std::string::npos) << message;
        EXPECT_NE(message.find("'F'"), std::string::npos) << message;
        EXPECT_NE(message.find("boom"), std::string::npos) << message;
        // The component stays on its object, merely switched off, so it can still be found.
        EXPECT_FALSE(Scene().Find("F")->GetComponent<FaultyRecorder>()->IsEnabled());
    }
}

class SelfDestroying final : public Component {
protected:
    void Frame() override {
        // The component itself is gone after this call, so the throw must not touch any member,
        // and whoever catches it can no longer ask the component for its name.
        GetScene().DestroyImmediate(Object());
        throw std::runtime_error("gone");
    }
};

TEST_F(Lifecycle, AHookThatDestroysItsOwnObjectAndThenThrowsIsStillReported) {
    Load([](Engine::Scene& scene) { scene.CreateObject("S").AddComponent<SelfDestroying>(); });
    Step(2, 0.005f);
    EXPECT_EQ(Scene().Find("S"), nullptr);
    // The message speaks of a destroyed component where the others give a name. The second step
    // adds no further error.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Frame of a component destroyed by it failed: gone"});
}

TEST_F(Lifecycle, ComponentAddedToALiveObjectComesToLifeAtOnceAndStartsNextFrame) {
    LoadPair();
    Step(1, 0.005f);
    Take();
    auto& c = Create("C");
    c.AddComponent<Recorder>(journal);
    EXPECT_THAT(Take(), ElementsAre("C.Created", "C.Enabled"));
    Step(1, 0.005f);
    // FirstFrame runs ahead of every Frame in the step, even those of older objects. After that
    // the new object takes its place at the end of the scene order.
    EXPECT_THAT(Take(), ElementsAre("C.FirstFrame", "A.Frame", "B.Frame", "C.Frame", "A.LateFrame",
                                    "B.LateFrame", "C.LateFrame", "A.DrawGui", "B.DrawGui", "C.DrawGui"));
}

TEST(FixedSteps, AccumulatorCarriesTheRemainderAndCapsStepsPerFrame) {
    struct Case {
        float frame;
        int frames;
        int expectedSteps;
    };
    // With steps of 0.02, a frame of 0.05 gives 2 and carries 0.01 over, so two such frames give
    // 5. Six frames of 1/60 also make 0.1 seconds, hence 5. A full second would need 50 steps and
    // is held to 8.
    for (const Case c : {Case{0.05f, 1, 2}, Case{0.05f, 2, 5}, Case{1.0f / 60, 6, 5}, Case{1.0f, 1, 8}}) {
        TestSupport::Journal journal;
        {
            // The runtime lives in an inner scope and the journal outside it, because tearing down
            // the runtime still calls hooks that write to the journal.
            Runtime runtime;
            runtime.LoadScene(
                [&](Engine::Scene& scene) { scene.CreateObject("P").AddComponent<Recorder>(journal); });
            for (int i = 0; i < c.frames; ++i) runtime.Tick(c.frame);
        }
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "P.PhysicsStep"), c.expectedSteps)
            << c.frame << " x " << c.frames;
    }
}

class TimeProbe final : public Component {
public:
    // No delta can be -1, so a probe whose hook never ran is told apart from one that read 0.
    float physicsDelta = -1, frameDelta = -1;

protected:
    void PhysicsStep() override { physicsDelta = Time::DeltaTime(); }
    void Frame() override { frameDelta = Time::DeltaTime(); }
};

TEST_F(Lifecycle, DeltaTimeIsTheFixedStepInsidePhysicsStepsAndScaledOutside) {
    auto& probe = Add<TimeProbe>("T");
    Time::SetTimeScale(0.5f);
    // At half speed 0.1 seconds become 0.05 of game time, enough for two fixed steps. Each of
    // those still reads the plain 0.02, since the scale changes how many steps run and not how
    // long they are.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(probe.physicsDelta, 0.02f);
    EXPECT_FLOAT_EQ(probe.frameDelta, 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 0.05f);
    // The scaled and the real clock part ways here: 0.05 against 0.1 after the same frame.
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 0.1f);
    // The scale is static and would otherwise carry over into later tests.
    Time::SetTimeScale(1);
}

}  // namespace

namespace {

// An alignment of 64 is stricter than what ordinary allocation promises, so the storage for
// components has to take the type's own alignment into account.
class alignas(64) Wide final : public Engine::Component {
public:
    float lanes[16] = {};
};

TEST_F(Lifecycle, OverAlignedComponentsGetTheirAlignment) {
    auto& object = Create("O");
    auto& wide = object.AddComponent<Wide>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&wide) % 64, 0u);
    // A component with ordinary alignment joins the same object, and destroying both makes the
    // release of the memory part of the test too.
    object.AddComponent<Recorder>();
    Scene().Destroy(object);
}

}  // namespace
