// Every demo is a window of its own name.

#include <gtest/gtest.h>

#include "app/App.h"

namespace {

TEST(Demos, EachWindowIsTitledByItsDemo) {
    App::Options options;
    EXPECT_EQ(App::WindowTitle(options), "Tallgrass");
    const std::vector<std::string> names = App::DemoNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        options.demo = name;
        EXPECT_EQ(App::WindowTitle(options), "Tallgrass: " + name + " demo");
    }
}

}  // namespace
