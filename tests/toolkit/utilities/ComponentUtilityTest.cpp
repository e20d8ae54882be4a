/*
 * Checks two component helpers: one maps a list of components to their siblings of another type,
 * the other fetches a component and adds it if it is not there yet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SceneTest.h"
#include "toolkit/experimental/PrototypeManager.h"
#include "toolkit/extensions/SceneObjectExtensions.h"
#include "toolkit/utilities/ComponentUtility.h"

namespace {

using HelpersTest = TestSupport::SceneTest;

class Part final : public Engine::Component {};

class Tag final : public Engine::Component {};

TEST_F(HelpersTest, ComponentLookUps) {
    auto& a = Add<Part>("A");
    auto& b = Add<Part>("B");
    auto& c = Add<Part>("C");
    auto& tagA = a.Object().AddComponent<Tag>();
    auto& tagC = c.Object().AddComponent<Tag>();
    (void)b;
    // B has no Tag and the third entry is null, so four inputs give two results, in input order.
    const auto tags = Orlemby::Utilities::ComponentUtility::Convert<Part, Tag>({&a, &b, nullptr, &c});
    EXPECT_EQ(tags, (std::vector<Tag*>{&tagA, &tagC}));

    using Orlemby::Extensions::SceneObjectExtensions;
    Engine::SceneObject& object = Create("Holder");
    auto& first = SceneObjectExtensions::GetOrAddComponent<Orlemby::Experimental::PrototypeManager>(object);
    auto& second = SceneObjectExtensions::GetOrAddComponent<Orlemby::Experimental::PrototypeManager>(object);
    EXPECT_EQ(&first, &second);
    // The second call has to find the first one's component; adding another would make this 2.
    EXPECT_EQ(object.Components().size(), 1u);
}

}  // namespace
