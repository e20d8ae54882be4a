/*
 * Checks the lookup from an enum value to the text of its enumerator, for scoped, unscoped and
 * nested enumerations. EnumName falls back to the decimal number when it finds no name, while
 * TryEnumName returns an empty result.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/enums/Axis.h"
#include "toolkit/enums/EnumNames.h"

using Orlemby::Enums::EnumName;
using Orlemby::Enums::TryEnumName;

namespace {
// The gaps and the negative value matter: 5 and -7 fit int8_t but match no enumerator.
enum class Signal : int8_t { Low = -3, Zero = 0, High = 100 };
enum Plain { PlainFirst, PlainSecond };
namespace Deep {
enum class Nested : uint8_t { Value = 7, Last = 255 };
}
}  // namespace

TEST(EnumNamesTest, NamesEnumeratorsOfScopedUnscopedAndNestedEnumerations) {
    EXPECT_EQ(EnumName(Signal::Low), "Low");
    EXPECT_EQ(EnumName(Signal::Zero), "Zero");
    EXPECT_EQ(EnumName(Signal::High), "High");
    EXPECT_EQ(EnumName(PlainSecond), "PlainSecond");
    EXPECT_EQ(EnumName(Deep::Nested::Value), "Value");
    EXPECT_EQ(EnumName(Orlemby::Enums::Axis::Down), "Down");
    // Evaluated while compiling, so the lookup has to stay usable in constant expressions.
    static_assert(TryEnumName(Signal::High) == "High");
}

TEST(EnumNamesTest, ValuesWithoutAnEnumeratorOrOutOfRangeReadAsNumbers) {
    EXPECT_EQ(EnumName(static_cast<Signal>(5)), "5");
    EXPECT_EQ(EnumName(static_cast<Signal>(-7)), "-7");
    EXPECT_EQ(EnumName(Deep::Nested::Last), "255");  // beyond the default range
    EXPECT_TRUE(TryEnumName(static_cast<Signal>(5)).empty());
}
