/*
 * Pins down what may change while an event is being raised and what a reference reads after its
 * target has gone. The event tests have each handler push a number that tells who ran and with
 * what value, so one list shows both the calls and their order. The tests after them use a scene:
 * references must empty on destruction, survive a reload if their object was kept, and be pointed
 * at the copies when an object tree is cloned.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "tests/support/SceneTest.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

struct Listener {
    std::vector<int>* seen;
    int id;
    // The id goes in the hundreds, so 205 means that listener 2 received 5.
    void OnValue(int v) { seen->push_back(id * 100 + v); }
};

TEST(Events, HandlersComingAndGoingDuringARaiseAreSafe) {
    Event<int> event;
    std::vector<int> seen;
    // The connections are declared before the handlers because the lambdas capture them by
    // reference, while Add returns the value only after the lambda has been made.
    Connection self{};
    Connection later{};
    self = event.Add([&](int v) {
        seen.push_back(v);
        event.Remove(self);                                           // itself
        later = event.Add([&](int w) { seen.push_back(1000 + w); });  // joins from the next raise
    });
    Connection removed = event.Add([&](int v) { seen.push_back(-v); });
    event.Add([&](int) { event.Remove(removed); });
    event.Invoke(1);
    event.Invoke(2);
    // The first raise gives 1 and -1, and the third handler then removes the second. In the second
    // raise only the handler that joined is left to push, giving 1000 + 2.
    EXPECT_THAT(seen, ElementsAre(1, -1, 1002));
}

TEST(Events, MemberBindingsCompareEqualSoRemoveThenAddSubscribesOnce) {
    Event<int> event;
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    // A binding is found again by its object and method, with no Connection kept. Were the Remove
    // to miss, each round would add another copy of the listener.
    for (int i = 0; i < 3; ++i) {
        event.Remove(&a, &Listener::OnValue);
        event.Add(&a, &Listener::OnValue);
    }
    event.Invoke(5);
    // Listener 2 now comes first: removing and adding again moved listener 1 to the end of the
    // order.
    EXPECT_THAT(seen, ElementsAre(205, 105));
    EXPECT_TRUE(event.Remove(&b, &Listener::OnValue));
    // The result tells whether a handler was found, so removing one twice is harmless and can be
    // noticed.
    EXPECT_FALSE(event.Remove(&b, &Listener::OnValue));
}

TEST(Events, ScopedConnectionDisconnectsAtTheEndOfItsScope) {
    Event<> event;
    int calls = 0;
    {
        ScopedConnection<> scoped(event, event.Add([&] { ++calls; }));
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(Events, AThrowingHandlerIsLoggedAndTheHandlersAfterItStillRun) {
    LogCapture log;
    Event<int> event;
    std::vector<int> seen;
    event.Add([&](int v) { seen.push_back(v); });
    event.Add([](int) { throw std::runtime_error("listener broke"); });
    event.Add([&](int v) { seen.push_back(10 * v); });
    event.Invoke(1);
    EXPECT_THAT(seen, ElementsAre(1, 10));
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"An event handler failed: listener broke"});

    // A lone handler takes the fast path; it is guarded all the same.
    Event<> lone;
    // An int is thrown because it is not a std::exception: the guard has to catch any type.
    lone.Add([] { throw 42; });
    EXPECT_NO_THROW(lone.Invoke());
    // The count is 2 since the same capture still holds the error from the first event.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// What a subscriber may do with a source's event, and what only the source may.
template <class S>
concept CanRaise = requires(S s) {
    s.Invoke(1);
};
template <class S>
concept CanClear = requires(S s) {
    s.Clear();
};
// These are checked by the compiler: if a Sink ever gained Invoke or Clear, the file would no
// longer build.
static_assert(CanRaise<Event<int>&> && CanClear<Event<int>&>);
static_assert(!CanRaise<Sink<int>> && !CanClear<Sink<int>>);

class Source {
public:
    // The Sink is returned by value but acts on the event inside, so subscriptions made through
    // separate calls end up in the same list.
    Sink<int> OnValue() { return _onValue; }
    void Raise(int v) { _onValue.Invoke(v); }

private:
    Event<int> _onValue;
};

TEST(Events, SinkSubscribersComeAndGoWhileTheSourceRaises) {
    Source source;
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    source.OnValue().Add(&a, &Listener::OnValue);
    Connection once{};
    once = source.OnValue().Add([&](int v) {
        seen.push_back(v);
        source.OnValue().Remove(once);  // disconnects itself while the source raises
    });
    source.OnValue().Add(&b, &Listener::OnValue);
    source.Raise(1);
    source.Raise(2);
    // The first raise reaches all three in the order they were added, and the one in the middle
    // removing itself must not make the third be skipped. The second raise finds the two
    // listeners.
    EXPECT_THAT(seen, ElementsAre(101, 1, 201, 102, 202));

    // Member bindings compare equal through the sink too.
    source.OnValue().Remove(&a, &Listener::OnValue);
    source.OnValue().Add(&a, &Listener::OnValue);
    // The self-removing handler is gone and the re-added listener counts once, which leaves two.
    EXPECT_EQ(source.OnValue().Count(), 2);
    EXPECT_TRUE(source.OnValue().Remove(&b, &Listener::OnValue));
    EXPECT_FALSE(source.OnValue().Remove(&b, &Listener::OnValue));
    EXPECT_EQ(source.OnValue().Count(), 1);

    seen.clear();
    {
        ScopedConnection<int> scoped = source.OnValue().AddScoped([&](int v) { seen.push_back(-v); });
        source.Raise(3);
    }
    source.Raise(4);
    // For 3 both the listener and the scoped handler run, giving 103 and -3. The scope has ended
    // before 4 is raised, so that gives 104 alone.
    EXPECT_THAT(seen, ElementsAre(103, -3, 104));
}

class Marker final : public Component {
public:
    static int instances;  // class-wide: lives outside the scene
    void Created() override { ++instances; }
};
int Marker::instances = 0;

class RefsAndStatics : public TestSupport::SceneTest {};

TEST_F(RefsAndStatics, RefsReadEmptyOnceTheTargetIsDestroyed) {
    auto& object = Create("O");
    auto& marker = object.AddComponent<Marker>();
    Ref<Marker> toComponent = marker;
    Ref<SceneObject> toObject = object;
    Ref<Transform> toTransform = object.GetTransform();
    EXPECT_TRUE(toComponent && toObject && toTransform);
    // Outside a frame the destruction takes effect at once, so the references can be checked
    // without a step in between.
    Scene().Destroy(marker);
    EXPECT_FALSE(toComponent);
    EXPECT_TRUE(toObject);
    Scene().Destroy(object);
    EXPECT_FALSE(toObject);
    // A Transform goes with its object, and its reference empties although the Transform was not
    // destroyed by name.
    EXPECT_FALSE(toTransform);
}

TEST_F(RefsAndStatics, StaticsKeepTheirValuesAcrossAReloadAndKeptObjectsSurvive) {
    // The counter is never reset by a scene, so a test that reads it has to set its own starting
    // point.
    Marker::instances = 0;
    auto build = [](Engine::Scene& scene) { scene.CreateObject("M").AddComponent<Marker>(); };
    Load(build);
    auto& kept = Create("Kept");
    Scene().KeepAcrossLoads(kept);
    Ref<SceneObject> keptRef = kept;
    Ref<SceneObject> sceneRef = *Scene().Find("M");
    Runtime().ReloadActiveScene();
    // The build function runs once for the load and once for the reload, each time making one
    // Marker. The kept object has none.
    EXPECT_EQ(Marker::instances, 2);
    EXPECT_TRUE(keptRef);
    // The new scene also has an object called "M", but a reference follows the object itself and
    // does not attach to a namesake.
    EXPECT_FALSE(sceneRef);
    EXPECT_NE(Scene().Find("M"), nullptr);
}

class Linked final : public Component {
public:
    Ref<Transform> inside, outside;
    // Both references are shown to the visitor, which gives code outside this class access to them
    // by name.
    void VisitFields(FieldVisitor& v) override {
        v.Field("_inside", inside);
        v.Field("_outside", outside);
    }
};

TEST_F(RefsAndStatics, InstantiatePointsReferencesIntoTheCloneAtTheCopies) {
    auto& outsider = Create("Outsider");
    auto& original = Create("Template");
    auto& child = Create("Child", &original.GetTransform());
    child.GetTransform().SetLocalPosition({1, 2, 3});
    auto& link = original.AddComponent<Linked>();
    link.inside = child.GetTransform();
    link.outside = outsider.GetTransform();
    SceneObject& clone = Scene().Instantiate(original, {5, 0, 0}, QuaternionIdentity);
    auto* copy = clone.GetComponent<Linked>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(clone.Name(), "Template(Clone)");
    // The inside reference must now lead to the clone's own child; had it been copied as it was,
    // the clone would steer the original's child.
    EXPECT_EQ(copy->inside.Get(), &clone.GetTransform().GetChild(0));
    EXPECT_EQ(copy->outside.Get(), &outsider.GetTransform());
    // The child keeps its local offset under the moved parent: (5, 0, 0) + (1, 2, 3) = (6, 2, 3).
    EXPECT_TRUE(Math::Approximately(clone.GetTransform().GetChild(0).Position(), Vector3{6, 2, 3}));
}

}  // namespace
