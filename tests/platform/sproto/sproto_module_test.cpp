/*
 * Drives the sproto module the way a script does: Lua code builds a schema, encodes and packs
 * frames, unpacks and decodes them, and leaves results in globals that the C++ side then compares.
 * The fixture's constructor defines the schema and the helper functions in the Lua state, and
 * every test here builds on them. The last two tests feed the module wrong types, damaged bytes
 * and handles whose finalizer has already run, and expect Lua errors.
 */
#include "platform/sproto/sproto_module.h"

#include <gmock/gmock.h>

#include "platform/lua/lua_test.h"

namespace stage {
namespace {

using testing::HasSubstr;

// The names core, proto, header, frame and hex are Lua globals on purpose, since each later Run or
// Eval is a chunk of its own and couldn't see locals.
class SprotoModuleTest : public LuaTest {
protected:
    SprotoModuleTest() {
        // A nil session leaves that field out of the header, and a nil typeName leaves out the
        // body. The tag gap between name 0 and brave 3 makes the encoder write a skip. In hex, the
        // inner parentheses drop gsub's second result, the count, and sub cuts the last space.
        Run(R"(
            core = require "sproto.core"
            proto = core.newproto([[
                .package { type 0 : integer  session 1 : integer }
                .Item { id 0 : integer  name 1 : string }
                hero 5001 {
                    request { name 0 : string  brave 3 : boolean  marks 4 : *integer }
                    response { items 0 : *Item  byId 1 : *Item(id)  price 2 : integer(2)  big 3 : integer }
                }
                ping 1 { request {} }
            ]])
            header = core.querytype(proto, "package")
            -- A whole frame: the header and the body end to end, packed.
            function frame(tag, session, typeName, body)
                local bytes = core.encode(header, {type = tag, session = session})
                if typeName then bytes = bytes .. proto:encode(typeName, body) end
                return core.pack(bytes)
            end
            function hex(s) return (s:gsub(".", function(c) return string.format("%02x ", c:byte()) end)):sub(1, -2) end
        )");
    }
};

TEST_F(SprotoModuleTest, ScriptsBuildTheFramesOfTheWire) {
    // The header is 01 00 04 00: one field, and the value 1 stored as (1 + 1) * 2 = 4. The empty
    // body adds 00 00. Packing fills up to eight bytes and sends a mask of the nonzero ones: bytes
    // 0 and 2 give 05, followed by 01 and 04.
    EXPECT_EQ(Eval<std::string>("hex(frame(1, nil, 'ping.request', {}))"), "05 01 04");
    // The tag 5001 fits inline as (5001 + 1) * 2 = 0x2714, sent as 14 27. The session is too large
    // for that and goes into a data block of four bytes, 01 ca 9a 3b.
    EXPECT_EQ(Eval<std::string>("hex(frame(5001, 1000000001, 'hero.request', {name = 'Knight of Ash', brave = true, "
                                "marks = {1, -2}}))"),
              "4d 02 14 27 04 7c 01 ca 9a 3b 04 14 03 04 f1 0d 4b 6e 69 67 ff 00 68 74 20 6f 66 20 41 73 63 68 09 04 "
              "01 3c fe ff ff ff");
}

TEST_F(SprotoModuleTest, ScriptsReadWholeFramesBackAndLookProtocolsUp) {
    // Decoding the header also returns how many bytes it used, and the body must be decoded from
    // there because the frame has no other mark between the two.
    Run(R"(
        local bytes = core.unpack(frame(5001, 1000000001, "hero.request", {name = "Knight of Ash", brave = true, marks = {1, -2}}))
        local h, used = core.decode(header, bytes)
        local body = proto:decode("hero.request", bytes, used)
        result = h.type .. " " .. h.session .. " " .. body.name .. " " .. tostring(body.brave) .. " " .. table.concat(body.marks, ",")
        local tag, name, request, response = core.protocol(proto, "hero")
        found = table.concat({tag, name, request, response}, " ") .. " | " .. table.concat({core.protocol(proto, 1)}, " ")
        missing = core.protocol(proto, 77) == nil and core.protocol(proto, "nope") == nil
    )");
    EXPECT_EQ(Eval<std::string>("result"), "5001 1000000001 Knight of Ash true 1,-2");
    // A protocol is found by name or by tag. ping declares no response, so its fourth result is
    // nil and the list ends after three.
    EXPECT_EQ(Eval<std::string>("found"), "5001 hero hero.request hero.response | 1 ping ping.request");
    // An unknown protocol gives nil and raises no error, so scripts can test for it.
    EXPECT_TRUE(Eval<bool>("missing"));
}

// byId comes back keyed by each item's id, here 9 and 3, and not by position. price has two
// decimals and travels as the integer 1234. big is 2^53 + 1, which a double can't hold, so it must
// come back as a 64-bit integer.
TEST_F(SprotoModuleTest, MapsAreKeyedByTheirFieldAndBigIntegersKeepTheirBits) {
    Run(R"(
        local t = proto:decode("hero.response", proto:encode("hero.response", {
            items = {{id = 1, name = "a"}, {id = 2}},
            byId = {[9] = {id = 9, name = "nine"}, [3] = {id = 3, name = "three"}},
            price = 12.34,
            big = 9007199254740993LL,
        }))
        result = table.concat({#t.items, t.items[1].name, t.byId[9].name, t.byId[3].name, t.price, tostring(t.big)}, " ")
    )");
    EXPECT_EQ(Eval<std::string>("result"), "2 a nine three 12.34 9007199254740993LL");
}

TEST_F(SprotoModuleTest, BadSchemasValuesAndBytesAreLuaErrors) {
    EXPECT_THAT(ErrorOf("core.newproto('.A { x 0 : nothing }')"), HasSubstr("nothing"));
    EXPECT_THAT(ErrorOf("core.querytype(proto, 'Nope')"), HasSubstr("no type Nope"));
    EXPECT_THAT(ErrorOf("proto:encode('Item', {id = 'one'})"), HasSubstr("the field id takes an integer, not string"));
    EXPECT_THAT(ErrorOf("core.encode({}, {})"), HasSubstr("sproto type expected, got table"));
    // A count of one field needs two bytes for the count and two for the field, 4 in all, and only
    // the count is there.
    EXPECT_THAT(ErrorOf("core.decode(header, '\\1\\0')"), HasSubstr("needs 4 bytes, found 2"));
    // An empty message is two bytes long, so a start at 5 is past its end.
    EXPECT_THAT(ErrorOf("core.decode(header, core.encode(header, {}), 5)"), HasSubstr("outside"));
    // 255 opens a run of full groups and 5 announces six of them, but no bytes follow.
    EXPECT_THAT(ErrorOf("core.unpack('\\255\\5')"), HasSubstr("run"));
    // The table refers to itself, but only through a key the schema doesn't know. Encoding looks
    // up just the schema's fields, so it ends normally and ErrorOf reports "no error".
    EXPECT_THAT(ErrorOf("local t = {} t.id = 1 t.self = t proto:encode('Item', t)"), HasSubstr("no error"));
    // The fake carries the schema's metatable but was never made by the module, so a matching
    // metatable alone must not be enough to pass as a schema.
    EXPECT_THAT(ErrorOf("local fake = newproxy() debug.setmetatable(fake, debug.getmetatable(proto)) "
                        "core.querytype(fake, 'Item')"),
                HasSubstr("sproto schema expected"));
    // Every damaged frame of a valid one is decoded or refused, and never crashes.
    Run(R"(
        local bytes = core.unpack(frame(5001, 7, "hero.request", {name = "x", marks = {1, 2, 3}}))
        for i = 1, #bytes do
            for _, b in ipairs({0, 1, 127, 255}) do
                local damaged = bytes:sub(1, i - 1) .. string.char(b) .. bytes:sub(i + 1)
                pcall(function() local h, used = core.decode(header, damaged) proto:decode("hero.request", damaged, used) end)
            end
        end
    )");
}

// A script reaches a handle's __gc through the debug library: called early, twice, or from inside an encode that
// reads a table, it leaves a handle that refuses further use, and what the encode uses lives to its end.
TEST_F(SprotoModuleTest, AFinalizerCalledByHandLeavesAHandleThatRefusesUse) {
    // The __index function runs in the middle of the encode. It finalizes the schema and the type,
    // then forces a collection, so the encode must itself keep alive what it still reads. Being
    // called for each missing field, it also finalizes both handles again. Afterwards both refuse
    // use. At the end, a message whose field encodes the same message again must stop with an
    // error before the C stack runs out.
    Run(R"(
        local gc = debug.getmetatable(proto).__gc
        local item = core.querytype(proto, "Item")
        local body = setmetatable({}, {__index = function(t, k)
            gc(proto) gc(proto) gc(item)
            collectgarbage()
            return k == "id" and 7 or "seven"
        end})
        assert(#core.encode(item, body) > 0)
        assert(not pcall(core.encode, item, {id = 1}))
        assert(not pcall(proto.encode, proto, "Item", {id = 1}))
        assert(not pcall(core.querytype, proto, "Item"))
        -- A type's metatable on a schema, or the other way round, names neither.
        local other = core.querytype(core.newproto(".B { x 0 : integer }"), "B")
        debug.setmetatable(other, debug.getmetatable(proto))
        assert(not pcall(core.querytype, other, "B"))
        assert(#core.encode(other, {x = 1}) > 0)
        -- A field that encodes its own message again ends at the nesting limit.
        local again = core.querytype(core.newproto(".C { x 0 : string }"), "C")
        local loop = setmetatable({}, {__index = function(t) return core.encode(again, t) end})
        local ok, message = pcall(core.encode, again, loop)
        assert(not ok and message:find("stack overflow"), message)
    )");
}

}  // namespace
}  // namespace stage
