/*
 * Covers two lifecycle helpers: one deactivates its object at a configurable moment, the other
 * calls Initialize on the components below it. Both depend on settings made inside the Load
 * callback, since some effects are already expected when Load returns. Initialize calls are logged
 * by object name through a global pointer to the running fixture's list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "tests/support/SceneTest.h"
#include "toolkit/miscellaneous/AutoDisable.h"
#include "toolkit/miscellaneous/Initializater.h"

using Orlemby::Miscellaneous::AutoDisable;
using Orlemby::Miscellaneous::IInitializable;
using Orlemby::Miscellaneous::Initializater;

namespace {

using HelpersTest = TestSupport::SceneTest;

TEST_F(HelpersTest, AutoDisableDeactivatesAtTheChosenMoment) {
    struct Case {
        AutoDisable::Method when;
        bool afterCreation, afterFrame, afterReactivation, afterNextFrame;
    };
    // Created and FirstFrame act once, so a reactivated object stays on. Enabled acts on every
    // activation, even within SetActive(true). FirstTick lets the reactivation stand until the
    // next step, then switches the object off again.
    const Case cases[] = {
        {AutoDisable::Method::Created, false, false, true, true},
        {AutoDisable::Method::Enabled, false, false, false, false},
        {AutoDisable::Method::FirstFrame, true, false, true, true},
        {AutoDisable::Method::FirstTick, true, false, true, false},
    };
    for (const Case& c : cases) {
        Engine::SceneObject* object = nullptr;
        Load([&](Engine::Scene& scene) {
            object = &scene.CreateObject("Auto");
            Engine::Fields::Set(object->AddComponent<AutoDisable>(), "_when", static_cast<int>(c.when));
        });
        const int method = static_cast<int>(c.when);
        EXPECT_EQ(object->ActiveSelf(), c.afterCreation) << method;
        Step();
        EXPECT_EQ(object->ActiveSelf(), c.afterFrame) << method;
        object->SetActive(true);
        EXPECT_EQ(object->ActiveSelf(), c.afterReactivation) << method;
        Step();
        EXPECT_EQ(object->ActiveSelf(), c.afterNextFrame) << method;
    }
}

// Part has no constructor argument to receive the log, so it writes through this pointer. It is
// dereferenced unchecked, so Part::Initialize may run only while an InitializaterTest exists.
std::vector<std::string>* g_calls = nullptr;

class Part final : public Engine::Component, public IInitializable {
public:
    void Initialize() override { g_calls->push_back(Name()); }
};

class InitializaterTest : public TestSupport::SceneTest {
protected:
    InitializaterTest() { g_calls = &calls; }
    // Cleared before the calls member is destroyed, so the pointer never outlives the list.
    ~InitializaterTest() override { g_calls = nullptr; }

    // Builds the chain Root, Child, Grandchild plus an inactive Hidden under Root, each with a
    // Part. The returned reference belongs to the loaded scene.
    Initializater& Build(bool onCreated) {
        Initializater* init = nullptr;
        Load([&](Engine::Scene& scene) {
            auto& root = scene.CreateObject("Root");
            root.AddComponent<Part>();
            init = &root.AddComponent<Initializater>();
            Engine::Fields::Set(*init, "_initializeOnCreated", onCreated);
            auto& child = scene.CreateObject("Child", &root.GetTransform());
            child.AddComponent<Part>();
            scene.CreateObject("Grandchild", &child.GetTransform()).AddComponent<Part>();
            auto& hidden = scene.CreateObject("Hidden", &root.GetTransform());
            hidden.AddComponent<Part>();
            // Deactivated inside the callback, so Hidden is already off when initialisation on
            // creation runs.
            hidden.SetActive(false);
        });
        return *init;
    }
    std::vector<std::string> calls;
};

TEST_F(InitializaterTest, RunsActiveInitialisablesInHierarchyOrderOnCreationAndOnEveryCall) {
    Initializater& init = Build(true);
    const std::vector<std::string> once{"Root", "Child", "Grandchild"};
    EXPECT_EQ(calls, once);
    // Separates the run made on creation from the explicit one, which must produce the full list
    // again.
    calls.clear();
    init.Initialize();
    EXPECT_EQ(calls, once);
}

TEST_F(InitializaterTest, WaitsForACallWhenNotAskedToRunOnCreation) {
    Initializater& init = Build(false);
    EXPECT_TRUE(calls.empty());
    init.Initialize();
    init.Initialize();
    // Two calls times three active parts; Hidden adds none, and the second call is not suppressed.
    EXPECT_EQ(calls.size(), 6u);
}

}  // namespace
