/*
 * Checks that JSON survives parsing and dumping unchanged, and that errors name a place or a
 * cause.
 */
#include "platform/util/json.h"

#include <gmock/gmock.h>

namespace stage {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(JsonTest, KeepsOrderAndAllBitsOfIntegers) {
    // The key z comes before a, so sorting would show. The big number is 2^53 + 1, which a double
    // cannot hold.
    const std::string text = R"({"z":[1,2.5,true,null],"a":{"big":9007199254740993,"text":"é\n"}})";
    EXPECT_EQ(Json::Parse(text).Dump(), text);
}

TEST(JsonTest, ErrorsSayWhereOrWhat) {
    EXPECT_THAT([] { Json::Parse("{\n\"a\": }"); }, ThrowsMessage<JsonError>(HasSubstr("line 2")));
    EXPECT_THAT([] { Json::Parse(std::string(100000, '[')); }, ThrowsMessage<JsonError>(HasSubstr("nested")));
    EXPECT_THAT([] { Json::Parse("\"x\"").AsInt(); },
                ThrowsMessage<JsonError>(HasSubstr("expected a whole number, found \"x\"")));
    // Three billion exceeds the 2147483647 of a 32-bit int.
    EXPECT_THROW(Json::Parse("3000000000").AsInt(), JsonError);
    EXPECT_THROW(Json::Parse("1e300").AsFloat(), JsonError);
}

}  // namespace
}  // namespace stage
