/*
 * Checks Unscramble on fixed bytes and as the inverse of Scramble; bytes after the last whole
 * group of three stay unchanged.
 */
#include "platform/util/scramble.h"

#include <gmock/gmock.h>

namespace stage {
namespace {

TEST(ScrambleTest, UnscrambleIsTheShippedTransformOnWholeGroups) {
    EXPECT_EQ(Unscramble("abc"), "\x60\x01\x02");
    // The literal is split because d is a hex digit and would otherwise join the \x02 escape.
    EXPECT_EQ(Unscramble("abcd"),
              "\x60\x01\x02"
              "d");
    EXPECT_EQ(Unscramble("ab"), "ab");
    EXPECT_EQ(Unscramble(""), "");
}

TEST(ScrambleTest, ScrambleIsItsInverseAndNotItself) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the text.
    const Bytes text = "The quick brown fox\xff\x00!"s;
    for (size_t length = 0; length <= text.size(); ++length) {
        const Bytes part = text.substr(0, length);
        EXPECT_EQ(Unscramble(Scramble(part)), part);
        EXPECT_EQ(Scramble(Unscramble(part)), part);
    }
    EXPECT_NE(Unscramble(Unscramble("abc")), "abc");
}

}  // namespace
}  // namespace stage
