/*
 * Checks the sproto codec from C++ against exact bytes: schema parsing, encoding and decoding of
 * values, the low-level writer and reader, and zero packing. Values go from a SprotoValue through
 * Encode to plain bytes and through SprotoPack to a frame; the way back is SprotoUnpack and then
 * Decode. Most expectations are written as hex text, so a change in the wire format shows up as a
 * byte difference. The last tests give broken schemas and broken bytes and expect a SprotoError.
 */
#include <gmock/gmock.h>

#include "platform/sproto/sproto_schema.h"

namespace stage {
namespace {

using namespace std::string_literals;

using testing::HasSubstr;
using testing::ThrowsMessage;

// Reads two digits and steps over one separator, so "05 01 04" gives three bytes and empty text
// gives none. Pairs must be split by exactly one character, and stoi throws on a pair that doesn't
// start with a hex digit.
Bytes Hex(std::string_view text) {
    Bytes bytes;
    for (size_t at = 0; at + 1 < text.size(); at += 3)
        bytes.push_back(static_cast<char>(std::stoi(std::string(text.substr(at, 2)), nullptr, 16)));
    return bytes;
}

// Covers the forms the tests need: a type nested in a type, a gap in the tags (rich is 3 after 0),
// an array, a map keyed by id, an integer with two decimals and a double. Names and tags here are
// looked up below, so changing them changes the expected bytes.
constexpr std::string_view SCHEMA = R"(
# a comment
.package {
    type 0 : integer
    session 1 : integer
}
.Item {                      # a type; types may nest
    id 0 : integer
    name 1 : string
    .Tag { label 0 : string }
    tags 2 : *Tag
}
hello 5001 {
    request {
        name 0 : string
        rich 3 : boolean
        scores 4 : *integer
    }
}
bag 5002 {
    request { owner 0 : integer }
    response {
        items 0 : *Item
        byId 1 : *Item(id)
        price 2 : integer(2)
        weight 3 : double
    }
}
)";

// A session of 0 or less is left out, which matches the header of a message that expects no
// session.
SprotoValue Header(int64_t type, int64_t session = 0) {
    SprotoValue::Members header{{"type", type}};
    if (session > 0) header.emplace_back("session", session);
    return header;
}

TEST(SprotoTest, FramesMatchTheServersBytes) {
    const auto schema = SprotoSchema::Parse(SCHEMA);
    const auto& package = *schema->FindType("package");
    struct Case {
        SprotoValue header;
        const SprotoType* body;
        SprotoValue message;
        std::string_view frame;
    };
    const auto* hello = schema->FindProtocol("hello")->request;
    // In the long frame, the gap before tag 3 is written as the odd word 03 00, which skips two
    // tags. The scores are a block of nine bytes: the width 4, then 1 and -2 in four bytes each.
    const Case cases[] = {
        {Header(1), nullptr, {}, "05 01 04"},
        {Header(5001, 1000000001), hello,
         SprotoValue::Members{{"name", std::string("Knight of Ash")},
                              {"rich", true},
                              {"scores", SprotoValue::List{int64_t{1}, int64_t{-2}}}},
         "4d 02 14 27 04 7c 01 ca 9a 3b 04 14 03 04 f1 0d 4b 6e 69 67 ff 00 68 74 20 6f 66 20 41 73 63 68 09 04 01 3c "
         "fe ff ff ff"},
    };
    for (const auto& [header, body, message, frame] : cases) {
        // Header and body are joined before packing, since a group of eight may hold the end of
        // one and the start of the other. Packing them apart would give other bytes.
        Bytes plain = SprotoSchema::Encode(package, header);
        // A message without a body type still sends an empty one, a field count of zero.
        plain += body ? SprotoSchema::Encode(*body, message) : Hex("00 00");
        EXPECT_EQ(SprotoPack(plain), Hex(frame));

        // The unpacked bytes stay in a named variable because the body is decoded through a view
        // into them.
        const Bytes unpacked = SprotoUnpack(Hex(frame));
        size_t used = 0;
        EXPECT_EQ(SprotoSchema::Decode(package, unpacked, &used), header);
        if (body) {
            // The view runs to the end of the buffer, so it can include the zeros that packing
            // added; the field count tells Decode where to stop.
            EXPECT_EQ(SprotoSchema::Decode(*body, std::string_view(unpacked).substr(used)), message);
        }
    }
}

TEST(SprotoTest, WritesSmallAndLargeIntegersAsTheFormatSays) {
    SprotoWriter writer;
    writer.Integer(0, 100);
    // A small number sits in the field word itself as (100 + 1) * 2 = 202, which is ca.
    EXPECT_EQ(writer.Finish(), Hex("01 00 ca 00"));
    // Finish leaves the writer empty, so tag 0 may be used again. This number is too large for the
    // field word: the word is 0 and the value follows as four bytes after a length of 4. The 8
    // stays inline as 12 hex.
    writer.Integer(0, 1700000000);
    writer.Integer(1, 8);
    EXPECT_EQ(writer.Finish(), Hex("02 00 00 00 12 00 04 00 00 00 00 f1 53 65"));
    EXPECT_EQ(SprotoPack(Hex("01 00 06 00 01 00 ca 00")), Hex("55 01 06 01 ca"));
    // The last group holds only 53 65, so its mask is 03 and the missing six bytes count as zeros.
    EXPECT_EQ(SprotoPack(Hex("01 00 06 00 02 00 00 00 12 00 04 00 00 00 00 f1 53 65")),
              Hex("15 01 06 02 85 12 04 f1 03 53 65"));

    // Needs more than 32 bits, so it takes an eight-byte block.
    writer.Integer(0, int64_t{1} << 40);
    // Tags 1 to 4 are missing, and the reader must add the skip to arrive at 5. Inline, -1 would
    // become (-1 + 1) * 2 = 0, the word that says a block follows, so negative numbers go into a
    // block.
    writer.Integer(5, -1);
    const Bytes wide = writer.Finish();
    SprotoReader reader(wide);
    EXPECT_EQ(reader.Next()->AsInteger(), int64_t{1} << 40);
    const auto skipped = reader.Next();
    EXPECT_EQ(skipped->tag, 5);
    EXPECT_EQ(skipped->AsInteger(), -1);
    EXPECT_FALSE(reader.Next());

    writer.Integer(3, 1);
    EXPECT_THROW(writer.Integer(3, 1), SprotoError);  // tags only ascend
}

// A run has one byte for its length, stored as groups minus one, so it holds at most 256. The 300
// groups become a run of 256 and one of 44, each with two bytes in front.
TEST(SprotoTest, LongRunsOfFullGroupsStopAt256) {
    const Bytes full(300 * 8, 'x');
    const Bytes packed = SprotoPack(full);
    EXPECT_EQ(packed.size(), 2 + 256 * 8 + 2 + 44 * 8);
    EXPECT_EQ(SprotoUnpack(packed), full);
    // The s suffix keeps the zeros inside the literal. It has 15 bytes, and packing works in
    // groups of eight without storing the length, so one zero comes back at the end.
    const Bytes uneven = "abc\0\0\0\0\0\0\0defgh"s;
    EXPECT_EQ(SprotoUnpack(SprotoPack(uneven)), uneven + Bytes(1, '\0'));
}

// Fields are compared one by one because the price doesn't return as it went in: two decimals turn
// 12.345 into 12.35. The C++ side passes the map byId as a plain list, unlike the tables of the
// Lua module.
TEST(SprotoTest, MapsDecimalsDoublesAndNestedTypesRoundTrip) {
    const auto schema = SprotoSchema::Parse(SCHEMA);
    const auto& response = *schema->FindProtocol(5002)->response;
    // The length 5 is given so that the name keeps its inner zero byte and the x after it.
    const SprotoValue item =
        SprotoValue::Members{{"id", int64_t{7}},
                             {"name", std::string("bow\0x", 5)},
                             {"tags", SprotoValue::List{SprotoValue::Members{{"label", std::string("rare")}}}}};
    const SprotoValue message = SprotoValue::Members{{"items", SprotoValue::List{item, item}},
                                                     {"byId", SprotoValue::List{item}},
                                                     {"price", 12.345},
                                                     {"weight", 0.5}};
    const auto decoded = SprotoSchema::Decode(response, SprotoSchema::Encode(response, message));
    EXPECT_EQ(*decoded.Find("items"), *message.Find("items"));
    EXPECT_EQ(*decoded.Find("byId"), *message.Find("byId"));
    EXPECT_EQ(*decoded.Find("price"), SprotoValue(12.35));  // travels as 1235
    EXPECT_EQ(*decoded.Find("weight"), SprotoValue(0.5));
    // A request written inside a protocol is also a type of its own, named after both, and the two
    // lookups return the same object.
    EXPECT_EQ(schema->FindProtocol("bag")->request, schema->FindType("bag.request"));
    EXPECT_NE(schema->FindType("Item.Tag"), nullptr);
}

TEST(SprotoTest, BadSchemasNameTheLine) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {".A {\n a 0 : integer\n b 0 : string\n}", "uses tag 0 twice"},
        {".A {\n a 0 : Missing\n}", "line 2: no type is named Missing"},
        {".A { a 0 : integer }\n.A { }", "line 2: the type A is defined twice"},
        {"p 1 { }\nq 1 { }", "share the tag 1"},
        {".A { a 0 : *A(nope) }", "needs an integer or string field nope"},
        {".A { a x : integer }", "\"x\" is no valid tag"},
        {".A { a 0 : integer", "not closed"},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_THAT([&] { SprotoSchema::Parse(text); }, ThrowsMessage<SprotoError>(HasSubstr(error))) << text;
    }
}

TEST(SprotoTest, HostileBytesAreErrorsNotCrashes) {
    const auto schema = SprotoSchema::Parse(SCHEMA);
    const auto& response = *schema->FindProtocol(5002)->response;
    // Each message is decoded as the bag response, whose tag 0 is an array of items. In the last
    // one, 04 00 is the inline number 1 at that tag.
    const Bytes cases[] = {
        Hex("05"),                                // no room for the count
        Hex("03 00 00 00"),                       // three words promised, one given
        Hex("01 00 00 00 ff ff 00"),              // a block longer than the struct
        Hex("01 00 00 00 03 00 00 00 07 01 02"),  // an integer array of width 7
        Hex("01 00 04 00"),                       // a small number where an array belongs
    };
    for (const auto& bytes : cases) EXPECT_THROW(SprotoSchema::Decode(response, bytes), SprotoError);
    // ff 01 promises two groups, 16 bytes, and one byte follows.
    EXPECT_THROW(SprotoUnpack(Hex("ff 01 00")), SprotoError);
    // The mask 03 promises two nonzero bytes, and only one follows.
    EXPECT_THROW(SprotoUnpack(Hex("03 01")), SprotoError);

    // Deep nesting of a recursive type fails cleanly.
    const auto recursive = SprotoSchema::Parse(".Node { next 0 : Node }");
    const auto& node = *recursive->FindType("Node");
    SprotoValue deep = SprotoValue::Members{};
    // Wraps the message from the inside out, 100 times around an empty one, which is deeper than
    // Encode allows.
    for (int i = 0; i < 100; ++i) deep = SprotoValue::Members{{"next", std::move(deep)}};
    EXPECT_THAT([&] { SprotoSchema::Encode(node, deep); }, ThrowsMessage<SprotoError>(HasSubstr("nests")));
    EXPECT_THAT(
        [&] {
            // The error must name the field along with the expected and the found type, so that a
            // wrong value can be traced in a large message.
            SprotoSchema::Encode(response, SprotoValue::Members{{"weight", std::string("x")}});
        },
        ThrowsMessage<SprotoError>(HasSubstr("field weight: expected double, found a string")));
}

}  // namespace
}  // namespace stage
