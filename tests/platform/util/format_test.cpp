/*
 * Checks Format against expected strings, covering argument order, number styles, padding and
 * malformed placeholders.
 */
#include "platform/util/format.h"

#include <gmock/gmock.h>

namespace stage {
namespace {

// Pear follows Apple and is 4. The value 9 has no name, so it is printed as a number.
enum class Fruit { Apple = 3, Pear };
STAGE_ENUM_NAMES(Fruit, Apple, Pear)

TEST(FormatTest, RendersValuesAndStyles) {
    const std::pair<std::string, std::string> cases[] = {
        {Format("{1} {0} {1}", "a", 7), "7 a 7"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0} {1}", Fruit::Pear, Fruit{9}), "Pear 9"},
        {Format("{0} {1} {2} {3}", 0.1f, 1.f / 3, 100.f, -0.f), "0.1 0.3333333 100 0"},
        {Format("{0} {1}", NAN, -INFINITY), "NaN -Infinity"},
        {Format("{0:D2}:{1:D2} {2:D3}", 5, 123, -4), "05:123 -004"},
        {Format("{0:0.0} {1:0.0} {2:0.0} {3:0.0}", 1.25f, 9.96f, -0.04f, 3), "1.3 10.0 0.0 3.0"},
        {Format("{0:F2} {1:0.##} {2:00} {3:0.0%}", 2.675f, 1.5, 7, 0.1234f), "2.68 1.5 07 12.3%"},
        {Format("{0:N0} {1:x2} {2:F3}", 1234567, 10, 0.00051f), "1,234,567 0a 0.001"},
        {Format("[{0,4}] [{0,-4}]", "ab"), "[  ab] [ab  ]"},
        {Format("{0}", INT64_MIN), "-9223372036854775808"},
        {Format("{{{0}}}", 1), "{1}"},
        {Format("{1} {x} {-1} {0,99999} { {0", 1), "{1} {x} {-1} {0,99999} { {0"},
        {Format("{0}", "{0}"), "{0}"},
    };
    // Rounding goes by the decimal digits: 2.675f is slightly below 2.675 in binary but still
    // gives 2.68. Placeholders that cannot be filled stay as written, and inserted text is not
    // searched for placeholders.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace stage
