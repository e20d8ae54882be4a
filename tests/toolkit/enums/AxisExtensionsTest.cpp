/*
 * Checks how an axis value becomes a signed unit vector, and the two Scale overloads: one
 * stretches an axis by a number, the other reduces a vector to its part along an axis. The first
 * test walks through the six axes, and the second shows that numbers outside them raise
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Math.h"
#include "toolkit/enums/AxisExtensions.h"

using Engine::Vector3;
using Orlemby::Enums::Axis;
using Orlemby::Enums::AxisExtensions;

TEST(AxisExtensions, UnitVectorsAndScaling) {
    struct Case {
        Axis axis;
        Vector3 unit;
    };
    const Case cases[] = {{Axis::Forward, {0, 0, 1}}, {Axis::Backward, {0, 0, -1}}, {Axis::Right, {1, 0, 0}},
                          {Axis::Left, {-1, 0, 0}},   {Axis::Up, {0, 1, 0}},        {Axis::Down, {0, -1, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(AxisExtensions::ToVector3(c.axis), c.unit) << static_cast<int>(c.axis);
        EXPECT_EQ(AxisExtensions::Scale(c.axis, 2.0f), c.unit * 2.0f);
    }
    EXPECT_EQ(AxisExtensions::Scale(Axis::Down, 2), Vector3(0, -2, 0));
    // Only the component on the axis survives, times the axis sign: 5 * -1 = -5 for Backward.
    EXPECT_EQ(AxisExtensions::Scale(Vector3(3, 4, 5), Axis::Backward), Vector3(0, 0, -5));
    EXPECT_EQ(AxisExtensions::Scale(Vector3(3, 4, 5), Axis::Left), Vector3(-3, 0, 0));
}

TEST(AxisExtensions, ValuesOutsideTheSixAxesAreRefused) {
    for (int bad : {6, -1}) {
        const Axis axis = static_cast<Axis>(bad);
        // The unary plus turns each captureless lambda into a plain function pointer; without it
        // the three lambdas have different types and the braced list can't be deduced.
        for (auto call :
             {+[](Axis a) { AxisExtensions::ToVector3(a); }, +[](Axis a) { AxisExtensions::Scale(a, 1); },
              +[](Axis a) { AxisExtensions::Scale(Vector3(1), a); }}) {
            try {
                call(axis);
                ADD_FAILURE() << "no error for " << bad;
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Invalid axis");
            }
        }
    }
}
