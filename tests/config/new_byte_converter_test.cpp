/*
 * Pins down how NewByteConverter turns the raw bytes of a config cell into numbers, booleans,
 * vectors, lists, dictionaries and texts, including malformed cells. Bytes wraps a text as a cell,
 * and Int and Text serve as the element converters that ToList and ToDict take. Most malformed
 * cells still yield a value; missing vector separators and repeated dictionary keys throw Error.
 * The last test feeds in generated cells to check that nothing else goes wrong.
 */
#include "config/new_byte_converter.h"

#include <gmock/gmock.h>

#include "support/matchers.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

CellBytes Bytes(std::string_view text) {
    // The cell is a view, not a copy, so the text must outlive it.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

int Int(CellBytes cell) {
    return NewByteConverter::ToInt32(cell);
}
CfgText Text(CellBytes cell) {
    return NewByteConverter::ToString(cell);
}

TEST(NewByteConverterTest, IntegersReadLowNibblesFromTheRight) {
    // A byte counts by its low four bits: 'a', 'b', 'c' are 0x61 to 0x63, so "abc" gives 123, and
    // a space (0x20) is a 0, so "12 " gives 120. Commas and plus signs add no digit. A minus met
    // from the right ends the number: "12-34" gives -34. Overflow wraps: 4294967297 is 2^32 + 1
    // and gives 1.
    const std::pair<std::string_view, int> cases[] = {
        {"", 0},           {"12", 12}, {" 12", 12}, {"12 ", 120}, {"-12", -12},
        {"12-34", -34},    {"+7", 7},  {"1,2", 12}, {"abc", 123}, {"2147483648", INT32_MIN},
        {"4294967297", 1},
    };
    for (const auto& [cell, value] : cases) EXPECT_EQ(Int(Bytes(cell)), value) << cell;
    EXPECT_EQ(NewByteConverter::ToInt64(Bytes("-9000000000")), -9000000000);
    // The unsigned conversion drops the sign instead of wrapping.
    EXPECT_EQ(NewByteConverter::ToUInt32(Bytes("-5")), 5u);
}

TEST(NewByteConverterTest, DecimalsAndBooleans) {
    // Exponents are not understood: 'e' is 0x65 and counts as the digit 5, so "1e3" gives 153. A
    // second point is ignored, so "1.2.3" gives 1.23.
    const std::pair<std::string_view, float> decimals[] = {
        {"", 0}, {"1.5", 1.5f}, {"-1.5", -1.5f}, {"-.5", -0.5f}, {"5.", 5}, {"1.2.3", 1.23f}, {"1e3", 153}, {"7", 7},
    };
    for (const auto& [cell, value] : decimals) EXPECT_FLOAT_EQ(NewByteConverter::ToSingle(Bytes(cell)), value) << cell;
    EXPECT_FLOAT_EQ(NewByteConverter::ToSingle(Bytes("-1.5").first(4)), -1.5f);
    for (const auto* truthy : {"TRUE", "1"}) EXPECT_TRUE(NewByteConverter::ToBoolean(Bytes(truthy))) << truthy;
    for (const auto* falsy : {"true", "True", "yes", "0", "FALSE", ""}) {
        EXPECT_FALSE(NewByteConverter::ToBoolean(Bytes(falsy))) << falsy;
    }
}

TEST(NewByteConverterTest, VectorsNeedTheirSeparators) {
    EXPECT_EQ(NewByteConverter::ToVector3(Bytes("1.5_-2_0")), Vec3(1.5f, -2, 0));
    // Only the first two separators split; the last component gets "3_4", where '_' adds no digit,
    // and becomes 34.
    EXPECT_EQ(NewByteConverter::ToVector3(Bytes("1_2_3_4")), Vec3(1, 2, 34));
    // An empty cell is the zero vector, not an error.
    EXPECT_EQ(NewByteConverter::ToVector3(Bytes("")), Vec3(0));
    EXPECT_EQ(NewByteConverter::ToVector2(Bytes("3_4_5")), Vec2(3, 45));
    for (const auto* bad : {"1_2", "1"}) {
        try {
            NewByteConverter::ToVector3(Bytes(bad));
            FAIL() << bad;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "ToVector3 param error.not find '_'");
        }
    }
    EXPECT_THROW(NewByteConverter::ToVector2(Bytes("1")), Error);
}

TEST(NewByteConverterTest, ListsSplitOutsideBrackets) {
    // An empty item becomes 0, but a trailing comma adds none. Brackets shield their commas, so
    // "[1,2]" is one item and converts to 12; a bracket left open yields an empty list.
    const std::pair<std::string_view, std::vector<int>> cases[] = {
        {"1,2,3", {1, 2, 3}},      {"1,,3", {1, 0, 3}}, {"1,2,", {1, 2}}, {",1", {0, 1}},
        {"[1,2],[3,4]", {12, 34}}, {"[1,2", {}},        {"", {}},
    };
    for (const auto& [cell, list] : cases) EXPECT_EQ(NewByteConverter::ToList<int>(Bytes(cell), Int), list) << cell;
    std::vector<Vec3> vectors;
    ReadCell(Bytes("1_0_0,0_1_0"), vectors);
    EXPECT_THAT(vectors, ElementsAre(Vec3(1, 0, 0), Vec3(0, 1, 0)));
    std::vector<CfgText> texts;
    ReadCell(Bytes("中,文"), texts);
    EXPECT_THAT(texts, ElementsAre("中", "文"));
    // The results are segment lengths in bytes: "ab" is 2, "{c,d}" is 5, "e" is 1.
    EXPECT_THAT(NewByteConverter::ToSplitBytes(Bytes("ab,{c,d},e"), ','), ElementsAre(2, 5, 1));
}

TEST(NewByteConverterTest, DictionariesSkipPairlessSegmentsAndRefuseRepeatedKeys) {
    EXPECT_THAT((NewByteConverter::ToDict<int, CfgText>(Bytes("1:root,2:head"), Int, Text)),
                UnorderedElementsAre(Pair(1, "root"), Pair(2, "head")));
    // The segment x has no ':' and is skipped, without harm to its neighbours.
    EXPECT_THAT((NewByteConverter::ToDict<int, CfgText>(Bytes("1:a,x,2:b"), Int, Text)),
                UnorderedElementsAre(Pair(1, "a"), Pair(2, "b")));
    EXPECT_TRUE((NewByteConverter::ToDict<int, CfgText>(Bytes(""), Int, Text)).empty());
    EXPECT_THROW((NewByteConverter::ToDict<int, CfgText>(Bytes("1:a,1:b"), Int, Text)), Error);
}

TEST(NewByteConverterTest, TextsAreInternedAndKeptAsTheyStand) {
    const std::string first = " a b ", second = " a b ";
    EXPECT_EQ(Text(Bytes(first)), " a b ");
    // The two strings have separate buffers, so equal addresses show that both conversions return
    // one interned text.
    EXPECT_EQ(Text(Bytes(first)).data(), Text(Bytes(second)).data());
    EXPECT_EQ(NewByteConverter::ToStringNoIntern(Bytes("x")), "x");
}

TEST(NewByteConverterTest, ArbitraryCellsConvertOrThrowWithoutFault) {
    // A fixed seed makes each run produce the same cells, so a failure can be repeated.
    uint32_t state = 11;
    for (int round = 0; round < 300; ++round) {
        std::string cell(static_cast<size_t>(round % 40), ' ');
        for (char& byte : cell) {
            state = state * 1664525 + 1013904223;
            // The modulus must match the 14 bytes of the alphabet: separators, brackets, one digit
            // and pieces of UTF-8 sequences that are often cut short.
            byte = "-._,:[]{}9\xC3\xE4\xF0\x80"[(state >> 24) % 14];
        }
        const CellBytes bytes = Bytes(cell);
        // These conversions stand outside the try blocks because they must accept any cell.
        // Vectors and dictionaries may refuse one, but only with Error; another exception type
        // would fail the test.
        NewByteConverter::ToInt64(bytes);
        NewByteConverter::ToSingle(bytes);
        std::vector<float> floats;
        ReadCell(bytes, floats);
        try {
            std::vector<Vec3> vectors;
            ReadCell(bytes, vectors);
        } catch (const Error&) {
        }
        try {
            std::unordered_map<CfgText, int> dict;
            ReadCell(bytes, dict);
        } catch (const Error&) {
        }
    }
}

}  // namespace
}  // namespace stage
