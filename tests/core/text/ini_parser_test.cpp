#include "core/text/ini_parser.h"

#include "support/console_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

enum class Lang { None, Chinese, English };
STAGE_ENUM_NAMES(Lang, None, Chinese, English)

class INIParserTest : public ConsoleTest {};

TEST_F(INIParserTest, ReadsSectionsKeysAndTrimmedValues) {
    INIParser ini;
    ini.Parse("t", "[Main]\r\ntitle = Hello world\t  \r\n// note=1\n  // also=1\nx=[y]\nk=v\n[a]b]\nin=1\n[]\ne=2");
    EXPECT_EQ(ini.GetString("Main", "title", "-"), "Hello world");
    EXPECT_EQ(ini.GetString("Main", "note", "-"), "-");
    EXPECT_EQ(ini.GetString("Main", "also", "-"), "-");
    EXPECT_EQ(ini.GetString("y", "k", "-"), "v");  // the section test comes first and is not anchored
    EXPECT_EQ(ini.GetString("a]b", "in", "-"), "1");
    EXPECT_EQ(ini.GetString("", "e", "-"), "2");
    EXPECT_EQ(ini.GetString("Nope", "e", "-"), "-");
}

TEST_F(INIParserTest, SkipsMalformedKeyLinesSilently) {
    INIParser ini;
    ini.Parse("t", "[s]\na=b=c\na=\n=b\n=bc\nempty= \n");
    EXPECT_EQ(ini.GetString("s", "a", "-"), "-");
    EXPECT_EQ(ini.GetString("s", "", "-"), "bc");
    EXPECT_EQ(ini.GetString("s", "empty", "-"), "");
}

TEST_F(INIParserTest, LogsLostSectionsRepeatsAndEmptyInputAndGoesOn) {
    INIParser ini;
    ini.Parse("lang", "\nk=1\n[s]\nk=1\n[s]\nk=2\n");
    ini.Parse("lang", "");
    EXPECT_EQ(ini.GetString("s", "k", "-"), "2");
    ExpectErrors({"[INIParser] [lang] the ini file's format is error，lost [Section]'s information",
                  "[INIParser] [lang] the ini file's format is error，lost [Section]'s information",
                  "[INIParser] [lang] the Key[k] is appear repeat", "[INIParser] can not parse empty string"});
}

TEST_F(INIParserTest, ReadsEnumsByNameOrNumber) {
    INIParser ini;
    ini.Parse("t", "[s]\na=English\nb=1\nc=english\n");
    EXPECT_EQ(ini.GetEnum("s", "a", Lang::None), Lang::English);
    EXPECT_EQ(ini.GetEnum("s", "b", Lang::None), Lang::Chinese);
    EXPECT_EQ(ini.GetEnum("s", "z", Lang::English), Lang::English);
    EXPECT_THROW(ini.GetEnum("s", "c", Lang::None), Error);
}

TEST_F(INIParserTest, ExtendedFormHasExtrasAndTheKeyForAt) {
    INIParserEx ini;
    ini.Parse("[UI/A]\r\nicon=@\r\nback=@=UI/X\r\nback=name\r\na=b=c\r\n  //x=1\r\n");
    EXPECT_EQ(ini.GetString("UI/A", "icon", "-"), "icon");
    EXPECT_EQ(ini.GetString("UI/A", "back", "-"), "name");
    EXPECT_EQ(ini.GetStringEx("UI/A", "back", "-"), "UI/X");  // an empty extra keeps the earlier one
    EXPECT_EQ(ini.GetStringEx("UI/A", "icon", "-"), "-");
    EXPECT_EQ(ini.GetStringEx("UI/A", "a", "-"), "c");
    EXPECT_EQ(ini.GetString("UI/A", "//x", "-"), "1");  // a comment starts in the first column
    EXPECT_TRUE(ini.IsSectionExist("UI/A"));
    EXPECT_FALSE(ini.IsSectionExist("UI/B"));
    ExpectErrors({"[INIParserEx] the Key[back] is appear repeat"});
}

TEST_F(INIParserTest, ExtendedFormTestsACarriageReturnLineBeforeTheFirstSection) {
    INIParserEx ini;
    ini.Parse("\n\n\r\n[s]\nk=v\n");
    ini.Parse("");
    ExpectErrors({"[INIParserEx] the ini file's format is error，lost [Section]'s information",
                  "[INIParserEx] can not parse empty string"});
}

TEST_F(INIParserTest, ArbitraryBytesParseWithoutFault) {
    std::string bytes;
    uint32_t state = 1;
    for (int i = 0; i < 4000; ++i) {
        state = state * 1664525 + 1013904223;
        bytes += "[]=\n\r\t /a\xE4"[(state >> 24) % 11];
    }
    INIParser plain;
    INIParserEx extended;
    plain.Parse("fuzz", bytes);
    extended.Parse(bytes);
    TakeErrors();
}

}  // namespace
}  // namespace stage
