/*
 * Checks the Lua module pb against libprotobuf, which serves as the reference for the wire format.
 * Types describes one schema; the fixture gives it both to a descriptor pool and, serialized, to
 * pb.load, so the two sides work from the same types. Player builds a message through reflection
 * and PLAYER writes the same values as a Lua table, and the tests compare bytes one way and fields
 * the other. The remaining tests feed the module wrong arguments, damaged bytes and tampered
 * internals, and expect Lua errors instead of a crash.
 */
#include "platform/protobuf/pb_module.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include <gmock/gmock.h>

#include "platform/lua/lua_test.h"
#include "support/proto_builder.h"

namespace stage {
namespace {

namespace pb = google::protobuf;
using testing::HasSubstr;
using Proto = pb::FieldDescriptorProto;

// The types of the tests, declared by hand as a compiler would:
//   enum Kind { NONE = 0; HERO = 1; MONSTER = 2; }
//   message Item { int32 id = 1; string name = 2; }
//   message Player { int64 uid = 1; uint64 mask = 2; string name = 3; bytes avatar = 4; Kind kind = 5;
//     double score = 6; bool online = 7; repeated int32 levels = 8; repeated Item items = 9;
//     map<string, int32> counters = 10; Item best = 11; sint64 delta = 12; float ratio = 13; }
pb::FileDescriptorSet Types() {
    pb::FileDescriptorSet set;
    pb::FileDescriptorProto& file = *set.add_file();
    file.set_name("game.proto");
    file.set_package("game");
    // The byte comparison depends on this syntax: proto3 leaves scalars that are zero out of the
    // bytes and packs repeated numbers by default.
    file.set_syntax("proto3");
    proto_builder::AddEnum(file, "Kind", {{"NONE", 0}, {"HERO", 1}, {"MONSTER", 2}});
    using proto_builder::AddField;
    auto& item = *file.add_message_type();
    item.set_name("Item");
    AddField(item, "id", 1, Proto::TYPE_INT32);
    AddField(item, "name", 2, Proto::TYPE_STRING);
    auto& player = *file.add_message_type();
    player.set_name("Player");
    // On the wire a map is a repeated message with key 1 and value 2. The descriptor pool accepts
    // it as a map only if the entry is nested in the message that has the field and is named after
    // it, counters giving CountersEntry.
    auto& entry = *player.add_nested_type();
    entry.set_name("CountersEntry");
    entry.mutable_options()->set_map_entry(true);
    AddField(entry, "key", 1, Proto::TYPE_STRING);
    AddField(entry, "value", 2, Proto::TYPE_INT32);
    AddField(player, "uid", 1, Proto::TYPE_INT64);
    AddField(player, "mask", 2, Proto::TYPE_UINT64);
    AddField(player, "name", 3, Proto::TYPE_STRING);
    AddField(player, "avatar", 4, Proto::TYPE_BYTES);
    AddField(player, "kind", 5, Proto::TYPE_ENUM, Proto::LABEL_OPTIONAL, ".game.Kind");
    AddField(player, "score", 6, Proto::TYPE_DOUBLE);
    AddField(player, "online", 7, Proto::TYPE_BOOL);
    AddField(player, "levels", 8, Proto::TYPE_INT32, Proto::LABEL_REPEATED);
    AddField(player, "items", 9, Proto::TYPE_MESSAGE, Proto::LABEL_REPEATED, ".game.Item");
    AddField(player, "counters", 10, Proto::TYPE_MESSAGE, Proto::LABEL_REPEATED, ".game.Player.CountersEntry");
    AddField(player, "best", 11, Proto::TYPE_MESSAGE, Proto::LABEL_OPTIONAL, ".game.Item");
    AddField(player, "delta", 12, Proto::TYPE_SINT64);
    AddField(player, "ratio", 13, Proto::TYPE_FLOAT);
    return set;
}

class PbModuleTest : public LuaTest {
protected:
    PbModuleTest() {
        const pb::FileDescriptorSet set = Types();
        for (const auto& file : set.file()) _pool.BuildFile(file);
        SetGlobal("TYPES", set.SerializeAsString());
        Run("pb = require('pb') assert(pb.load(TYPES))");
    }

    /// A Player as libprotobuf itself makes it.
    std::unique_ptr<pb::Message> Player() {
        const pb::Descriptor& type = *_pool.FindMessageTypeByName("game.Player");
        // New hands the message to the caller, but its type data stays with _factory, so the
        // message must be destroyed before the fixture is.
        std::unique_ptr<pb::Message> player(_factory.GetPrototype(&type)->New());
        const pb::Reflection& r = *player->GetReflection();
        const auto field = [&](const char* name) { return type.FindFieldByName(name); };
        // Neither this value nor the mask fits a double exactly, so a module that passed them
        // through plain Lua numbers would lose low bits. The mask also has its top bit set, which
        // a signed reading would turn negative.
        r.SetInt64(player.get(), field("uid"), 0x7fffffffffffff01);
        r.SetUInt64(player.get(), field("mask"), 0xfedcba9876543210);
        r.SetString(player.get(), field("name"), "Ann");
        // The explicit length keeps the zero bytes; without it the string would end at the first
        // one and be empty.
        r.SetString(player.get(), field("avatar"), std::string("\0\xff\0", 3));
        r.SetEnumValue(player.get(), field("kind"), 2);
        r.SetDouble(player.get(), field("score"), 12.5);
        r.SetBool(player.get(), field("online"), true);
        r.AddInt32(player.get(), field("levels"), 3);
        r.AddInt32(player.get(), field("levels"), -4);
        for (int id : {7, 8}) {
            pb::Message& item = *r.AddMessage(player.get(), field("items"));
            item.GetReflection()->SetInt32(&item, item.GetDescriptor()->FindFieldByName("id"), id);
        }
        pb::Message& entry = *r.AddMessage(player.get(), field("counters"));
        entry.GetReflection()->SetString(&entry, entry.GetDescriptor()->FindFieldByName("key"), "wins");
        entry.GetReflection()->SetInt32(&entry, entry.GetDescriptor()->FindFieldByName("value"), 9);
        pb::Message& best = *r.MutableMessage(player.get(), field("best"));
        best.GetReflection()->SetString(&best, best.GetDescriptor()->FindFieldByName("name"), "sword");
        // As a sint64, -5 is zigzag coded to 9 and takes one byte, whereas the -4 in levels, a
        // plain int32, is sign-extended and takes ten. The two negatives thus cover both codings.
        r.SetInt64(player.get(), field("delta"), -5);
        r.SetFloat(player.get(), field("ratio"), 0.25f);
        return player;
    }

    // The pool is declared first because the factory points to it: members are destroyed in
    // reverse order, so the factory goes before its pool.
    pb::DescriptorPool _pool;
    pb::DynamicMessageFactory _factory{&_pool};
};

// Must hold the same values as Player(), or the byte comparison fails. Lua reads \255 as decimal,
// the same byte as \xff there, and the kind is given by name to cover the lookup that yields 2.
constexpr const char* PLAYER = R"({
    uid = 0x7fffffffffffff01LL, mask = 0xfedcba9876543210ULL, name = 'Ann', avatar = '\0\255\0', kind = 'MONSTER',
    score = 12.5, online = true, levels = {3, -4}, items = {{id = 7}, {id = 8}}, counters = {wins = 9},
    best = {name = 'sword'}, delta = -5, ratio = 0.25})";

TEST_F(PbModuleTest, EncodesTheBytesThatLibprotobufMakes) {
    Run(fmt::format("function Encode() return pb.encode('game.Player', {}) end", PLAYER));
    // Equal bytes can be demanded because counters has a single entry; libprotobuf promises no
    // order for the entries of a larger map.
    EXPECT_EQ(lua.Invoke<std::string>("Encode"), Player()->SerializeAsString());
    Run("assert(pb.encode('game.Player', {kind = 2}) == pb.encode('game.Player', {kind = 'MONSTER'}))");
    Run("assert(pb.encode('game.Player', {}) == '')");
}

TEST_F(PbModuleTest, DecodesWhatLibprotobufMakes) {
    auto player = Player();
    pb::Message& entry =
        *player->GetReflection()->AddMessage(player.get(), player->GetDescriptor()->FindFieldByName("counters"));
    // This entry gets a key but no value. Decoding has to supply the default, so that
    // counters.losses is 0 and not nil.
    entry.GetReflection()->SetString(&entry, entry.GetDescriptor()->FindFieldByName("key"), "losses");
    SetGlobal("BYTES", player->SerializeAsString());
    Run(R"(
        local p = pb.decode('game.Player', BYTES)
        assert(p.uid == 0x7fffffffffffff01LL and p.mask == 0xfedcba9876543210ULL and p.delta == -5LL)
        assert(p.name == 'Ann' and p.avatar == '\0\255\0' and p.kind == 2 and p.score == 12.5 and p.online)
        assert(#p.levels == 2 and p.levels[2] == -4 and p.items[2].id == 8 and p.best.name == 'sword')
        assert(p.counters.wins == 9 and p.counters.losses == 0 and p.ratio == 0.25)
        local again = pb.decode('game.Player', pb.encode('game.Player', p))
        assert(again.uid == p.uid and again.items[1].id == 7 and again.counters.wins == 9)
    )");
}

TEST_F(PbModuleTest, BadInputIsALuaError) {
    // The backslashes are doubled so that the escapes reach Lua, which turns them into bytes. A
    // wrong list element is reported under its field's name, without an index.
    const std::pair<const char*, const char*> cases[] = {
        {"pb.encode('game.None', {})", "the message type game.None is not loaded"},
        {"pb.encode('game.Player', {level = 1})", "game.Player has no field level"},
        {"pb.encode('game.Player', {name = {}})", "the field game.Player.name: string expected, got table"},
        {"pb.encode('game.Player', {kind = 'BOSS'})", "BOSS is no game.Kind"},
        {"pb.encode('game.Player', {levels = 3})", "the field game.Player.levels: table expected, got number"},
        {"pb.encode('game.Player', {items = {5}})", "the field game.Player.items: table expected, got number"},
        {"pb.encode('game.Player', {[1] = 2})", "game.Player has fields by name, not by number"},
        {"pb.encode('game.Player')", "pb.encode: table expected, got no value"},
        {"pb.decode('game.Player', '\\255\\255\\255')", "pb.decode: the bytes are no game.Player"},
        {"pb.decode('game.Player', string.rep('\\74\\1', 10) .. '\\74\\200')", "the bytes are no game.Player"},
        {"pb.load('garbage')", "pb: the bytes are no descriptor set"},
        {"pb.decode('game.Player', nil)", "string expected, got nil"},
    };
    for (const auto& [code, message] : cases) EXPECT_THAT(ErrorOf(code), HasSubstr(message)) << code;
}

TEST_F(PbModuleTest, DamagedBytesDecodeOrFailButNeverCrash) {
    SetGlobal("BYTES", Player()->SerializeAsString());
    // Each round overwrites one to four bytes of a fresh copy, and every seventh round also cuts
    // it at a random length. Either outcome of a decode is accepted; the final assert only makes
    // sure that some of the damage was detected.
    Run(R"(
        local failed = 0
        for round = 1, 3000 do
            local bytes = {BYTES:byte(1, -1)}
            for _ = 1, 1 + round % 4 do bytes[math.random(#bytes)] = math.random(0, 255) end
            local cut = round % 7 == 0 and math.random(#bytes) or #bytes
            local ok = pcall(pb.decode, 'game.Player', string.char(unpack(bytes, 1, cut)))
            if not ok then failed = failed + 1 end
        end
        assert(failed > 0)
    )");
}

// The module's types are an upvalue of its functions, which a script reaches through the debug library: a swapped
// upvalue or a __gc called by hand, even twice, leaves a module that refuses to work.
TEST_F(PbModuleTest, ItsTypesGoneOrSwappedTheModuleRefusesWork) {
    // newproxy() makes a userdata too, so checking the Lua type alone would not catch the swap.
    // Putting the real value back must make encode work again. At the end the empty string would
    // be a valid game.Item, so decode can fail there only because its types are gone.
    Run(R"(
        local name, types = debug.getupvalue(pb.encode, 1)
        debug.setupvalue(pb.encode, 1, newproxy())
        assert(not pcall(pb.encode, "game.Item", {id = 1}))
        debug.setupvalue(pb.encode, 1, types)
        assert(#pb.encode("game.Item", {id = 1}) > 0)
        local gc = debug.getmetatable(types).__gc
        gc(types) gc(types)
        for _, f in ipairs({pb.encode, pb.decode, pb.load}) do assert(not pcall(f, "game.Item", "")) end
    )");
}

}  // namespace
}  // namespace stage
