/*
 * Gives Lua a `pb` module with load, encode and decode, which translate between Lua tables and
 * protobuf messages whose types are known only at run time. load puts file descriptors into a
 * pool; encode and decode look a type up there by name, make a dynamic message and walk it by
 * reflection. Fill and Put call each other down the nested tables on the way in, as PushMessage
 * and PushValue do on the way out. The pool hangs on a userdata that the three functions share as
 * an upvalue.
 */
#include "platform/protobuf/pb_module.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/lua/lua_call.h"
#include "platform/util/format.h"

namespace stage {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptor;

// What one VM's `pb` knows: the message types loaded so far.
struct PbTypes {
    // The factory builds its messages from the pool's descriptors, so the pool is declared first
    // and destroyed last.
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
};

class Collector : public pb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& file, const std::string& element, const pb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (text.empty()) text = Format("{0}: {1}: {2}", file, element, message);
    }
    std::string text;
};

// The userdata that holds a VM's types, an upvalue of each function of the module. A script reaches it through the
// debug library: it may swap it for another value or call its __gc, after which the module refuses to work.
constexpr uint64_t TYPES_MARK = 0x5354414745504254ULL;

// Plain data without a destructor, since Lua frees the block itself. `types` is owned, and null
// once Collect has run.
struct TypesBox {
    uint64_t mark;
    PbTypes* types;
};

TypesBox* BoxAt(lua_State* L, int index) {
    // Type and size are checked before the mark is read, so that a smaller block is not read past
    // its end. A light userdata has another Lua type and is refused here too.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(TypesBox)) return nullptr;
    auto* box = static_cast<TypesBox*>(lua_touserdata(L, index));
    return box->mark == TYPES_MARK && box->types ? box : nullptr;
}

// Works only inside the closures that luaopen_pb makes, which carry the box as their first
// upvalue.
PbTypes& TypesOf(lua_State* L) {
    TypesBox* box = BoxAt(L, lua_upvalueindex(1));
    if (!box) throw Error("pb: the module's types are gone");
    return *box->types;
}

// Takes the full name, package included, as in `game.Item`. The descriptor belongs to the pool and
// lives as long as it does.
const pb::Descriptor& MessageType(lua_State* L, int index) {
    const std::string name = LuaValue<std::string>::Get(L, index);
    const pb::Descriptor* type = TypesOf(L).pool.FindMessageTypeByName(name);
    if (!type) throw Error(Format("pb: the message type {0} is not loaded", name));
    return *type;
}

// Table to message.

void Fill(lua_State* L, int table, pb::Message& message, int depth);

// A refusal names the field.
template <class T>
T Read(lua_State* L, int index, const Field& field) {
    try {
        return LuaValue<T>::Get(L, index);
    } catch (const LuaConversionError& error) {
        throw Error(Format("pb: the field {0}: {1}", field.full_name(), error.what()));
    }
}

// Takes a name or a number. A string is looked up as a name only, so "3" does not stand for 3.
int EnumNumber(lua_State* L, int index, const Field& field) {
    if (lua_type(L, index) == LUA_TSTRING) {
        const std::string name = lua_tostring(L, index);
        const pb::EnumValueDescriptor* value = field.enum_type()->FindValueByName(name);
        if (!value)
            throw Error(
                Format("pb: the field {0}: {1} is no {2}", field.full_name(), name, field.enum_type()->full_name()));
        return value->number();
    }
    const int number = Read<int32_t>(L, index, field);
    // Only proto2's enumerations are closed to numbers that they do not name.
    const bool closed = field.file()->syntax() == pb::FileDescriptor::SYNTAX_PROTO2;
    // An open enumeration keeps a number that it does not name, as protobuf itself does; a closed
    // one refuses it.
    if (!closed || field.enum_type()->FindValueByNumber(number)) return number;
    throw Error(Format("pb: the field {0}: {1} is no {2}", field.full_name(), number, field.enum_type()->full_name()));
}

// Sets a field, or adds to a repeated one.
template <class T, class Set, class Add>
void Store(pb::Message& message, const Field& field, T value, Set set, Add add) {
    // Reflection has separate methods for single and repeated fields and treats a call to the
    // wrong one as a programming error, so both are passed in and the field decides.
    const pb::Reflection& r = *message.GetReflection();
    field.is_repeated() ? (r.*add)(&message, &field, std::move(value)) : (r.*set)(&message, &field, std::move(value));
}

// Sets (or, for a repeated field, adds) the value at `index`.
void Put(lua_State* L, int index, pb::Message& message, const Field& field, int depth) {
    using R = pb::Reflection;
    // The C++ type groups several declared types: sint32 and sfixed32 arrive as INT32, and bytes
    // fields as STRING.
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32:
            return Store(message, field, Read<int32_t>(L, index, field), &R::SetInt32, &R::AddInt32);
        case Field::CPPTYPE_UINT32:
            return Store(message, field, Read<uint32_t>(L, index, field), &R::SetUInt32, &R::AddUInt32);
        case Field::CPPTYPE_INT64:
            return Store(message, field, Read<int64_t>(L, index, field), &R::SetInt64, &R::AddInt64);
        case Field::CPPTYPE_UINT64: {
            // A signed cdata serves as well: its bits are taken as they are.
            const auto value = LuaValueSupport::Int64Kind(L, index) == 1
                                   ? static_cast<uint64_t>(Read<int64_t>(L, index, field))
                                   : Read<uint64_t>(L, index, field);
            return Store(message, field, value, &R::SetUInt64, &R::AddUInt64);
        }
        case Field::CPPTYPE_DOUBLE:
            return Store(message, field, Read<double>(L, index, field), &R::SetDouble, &R::AddDouble);
        case Field::CPPTYPE_FLOAT:
            return Store(message, field, Read<float>(L, index, field), &R::SetFloat, &R::AddFloat);
        case Field::CPPTYPE_BOOL:
            return Store(message, field, Read<bool>(L, index, field), &R::SetBool, &R::AddBool);
        case Field::CPPTYPE_STRING:
            return Store(message, field, Read<std::string>(L, index, field), &R::SetString, &R::AddString);
        case Field::CPPTYPE_ENUM:
            return Store(message, field, EnumNumber(L, index, field), &R::SetEnumValue, &R::AddEnumValue);
        case Field::CPPTYPE_MESSAGE: {
            if (lua_type(L, index) != LUA_TTABLE) {
                throw Error(
                    Format("pb: the field {0}: table expected, got {1}", field.full_name(), LuaDescribe(L, index)));
            }
            const R& r = *message.GetReflection();
            // The parent message owns the child, so an error thrown further down leaves nothing to
            // free here.
            pb::Message* child =
                field.is_repeated() ? r.AddMessage(&message, &field) : r.MutableMessage(&message, &field);
            return Fill(L, index, *child, depth + 1);
        }
    }
}

// Stores each entry of the table in the field of its name. An unknown name is an error, so a
// misspelt field does not vanish silently. An error leaves the message partly filled, and Encode
// drops it.
void Fill(lua_State* L, int table, pb::Message& message, int depth) {
    // The top table is at depth 0 and each nested message adds one, so a table that contains
    // itself ends here instead of exhausting the C++ stack.
    if (depth > 100) throw Error("pb: the table is nested too deeply");
    // The pushes below would shift what a negative index means. With five values on the stack, -1
    // becomes 5.
    if (table < 0) table = lua_gettop(L) + table + 1;
    // A map takes the most, five slots: the field's name and table, then the entry's key, its
    // value and the copy of the key.
    luaL_checkstack(L, 6, "pb");
    const pb::Descriptor& type = *message.GetDescriptor();
    lua_pushnil(L);
    while (lua_next(L, table)) {
        // Checked before lua_tostring, which would turn a number key into a string in place and
        // confuse lua_next.
        if (lua_type(L, -2) != LUA_TSTRING) {
            throw Error(Format("pb: {0} has fields by name, not by {1}", type.full_name(), LuaDescribe(L, -2)));
        }
        const std::string name = lua_tostring(L, -2);
        const Field* field = type.FindFieldByName(name);
        if (!field) throw Error(Format("pb: {0} has no field {1}", type.full_name(), name));
        const int value = lua_gettop(L);
        if (field->is_map()) {
            if (lua_type(L, value) != LUA_TTABLE) {
                throw Error(
                    Format("pb: the field {0}: table expected, got {1}", field->full_name(), LuaDescribe(L, value)));
            }
            const pb::Descriptor& entryType = *field->message_type();
            lua_pushnil(L);
            while (lua_next(L, value)) {
                // To reflection a map field is a repeated field of entry messages, each with a key
                // and a value.
                pb::Message& entry = *message.GetReflection()->AddMessage(&message, field);
                lua_pushvalue(L, -2);  // a copy, as reading a number key as a string would change it in place
                // The key's copy is on top with the value just below. Popping both afterwards
                // leaves the original key, from which lua_next goes on.
                Put(L, lua_gettop(L), entry, *entryType.map_key(), depth);
                Put(L, lua_gettop(L) - 1, entry, *entryType.map_value(), depth);
                lua_pop(L, 2);
            }
        } else if (field->is_repeated()) {
            if (lua_type(L, value) != LUA_TTABLE) {
                throw Error(
                    Format("pb: the field {0}: table expected, got {1}", field->full_name(), LuaDescribe(L, value)));
            }
            // Reads the indexes from 1 to the length and nothing else: {5, 6, x = 7} adds 5 and 6.
            const int length = static_cast<int>(lua_objlen(L, value));
            for (int i = 1; i <= length; ++i) {
                lua_rawgeti(L, value, i);
                Put(L, lua_gettop(L), message, *field, depth);
                lua_pop(L, 1);
            }
        } else {
            Put(L, value, message, *field, depth);
        }
        lua_pop(L, 1);
    }
}

// Message to table.

void PushMessage(lua_State* L, const pb::Message& message);

// A field's value, or the `i`th of a repeated one.
template <class Get, class GetRepeated>
auto Fetch(const pb::Message& message, const Field& field, int i, Get get, GetRepeated getRepeated) {
    const pb::Reflection& r = *message.GetReflection();
    return field.is_repeated() ? (r.*getRepeated)(message, &field, i) : (r.*get)(message, &field);
}

// Pushes one value of the field: the `i`th of a repeated one, or the only one.
void PushValue(lua_State* L, const pb::Message& message, const Field& field, int i) {
    using R = pb::Reflection;
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32:
            return LuaPush(L, Fetch(message, field, i, &R::GetInt32, &R::GetRepeatedInt32));
        case Field::CPPTYPE_UINT32:
            return LuaPush(L, Fetch(message, field, i, &R::GetUInt32, &R::GetRepeatedUInt32));
        case Field::CPPTYPE_INT64:
            return LuaPush(L, Fetch(message, field, i, &R::GetInt64, &R::GetRepeatedInt64));
        case Field::CPPTYPE_UINT64:
            return LuaPush(L, Fetch(message, field, i, &R::GetUInt64, &R::GetRepeatedUInt64));
        case Field::CPPTYPE_DOUBLE:
            return LuaPush(L, Fetch(message, field, i, &R::GetDouble, &R::GetRepeatedDouble));
        case Field::CPPTYPE_FLOAT:
            return LuaPush(L, Fetch(message, field, i, &R::GetFloat, &R::GetRepeatedFloat));
        case Field::CPPTYPE_BOOL:
            return LuaPush(L, Fetch(message, field, i, &R::GetBool, &R::GetRepeatedBool));
        case Field::CPPTYPE_ENUM:
            // Goes out as its number, not its name; encode takes either back.
            return LuaPush(L, Fetch(message, field, i, &R::GetEnumValue, &R::GetRepeatedEnumValue));
        case Field::CPPTYPE_STRING: {
            std::string scratch;
            const R& r = *message.GetReflection();
            // The reference may point into the message or into `scratch`, so `scratch` has to live
            // until the push is done.
            const std::string& text = field.is_repeated() ? r.GetRepeatedStringReference(message, &field, i, &scratch)
                                                          : r.GetStringReference(message, &field, &scratch);
            return LuaPush(L, std::string_view(text));
        }
        case Field::CPPTYPE_MESSAGE: {
            const R& r = *message.GetReflection();
            return PushMessage(
                L, field.is_repeated() ? r.GetRepeatedMessage(message, &field, i) : r.GetMessage(message, &field));
        }
    }
}

// Leaves one new table on the stack. Nested messages come back here through PushValue without a
// depth count, as protobuf's parser has its own limit on nesting.
void PushMessage(lua_State* L, const pb::Message& message) {
    luaL_checkstack(L, 6, "pb");
    const pb::Reflection& r = *message.GetReflection();
    std::vector<const Field*> fields;
    // Lists only the fields that are set and the repeated ones that are not empty. The others are
    // absent from the table: a proto3 int32 of 0, declared without `optional`, reads as nil in
    // Lua.
    r.ListFields(message, &fields);
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const Field* field : fields) {
        lua_pushstring(L, field->name().c_str());
        if (field->is_map()) {
            const int count = r.FieldSize(message, field);
            lua_createtable(L, 0, count);
            for (int i = 0; i < count; ++i) {
                const pb::Message& entry = r.GetRepeatedMessage(message, field, i);
                const pb::Descriptor& entryType = *entry.GetDescriptor();
                PushValue(L, entry, *entryType.map_key(), 0);
                PushValue(L, entry, *entryType.map_value(), 0);
                lua_rawset(L, -3);
            }
        } else if (field->is_repeated()) {
            const int count = r.FieldSize(message, field);
            lua_createtable(L, count, 0);
            for (int i = 0; i < count; ++i) {
                PushValue(L, message, *field, i);
                // The list is just below the value. Protobuf counts elements from 0 and Lua from
                // 1.
                lua_rawseti(L, -2, i + 1);
            }
        } else {
            PushValue(L, message, *field, 0);
        }
        lua_rawset(L, -3);
    }
}

// pb.load(descriptorSetBytes) -> true
int Load(lua_State* L) {
    return LuaGuard(L, [L] {
        const auto bytes = LuaValue<std::string_view>::Get(L, 1);
        pb::FileDescriptorSet set;
        if (!set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            throw Error("pb: the bytes are no descriptor set");
        }
        PbTypes& types = TypesOf(L);
        for (const pb::FileDescriptorProto& file : set.file()) {
            // A file whose name is known is skipped, so the same set can be loaded again. A
            // changed file under an old name is not taken in either.
            if (types.pool.FindFileByName(file.name())) continue;
            Collector collector;
            // A file's imports have to be in the pool already, so the set must list them before
            // it. Files built before a failure stay loaded.
            if (!types.pool.BuildFileCollectingErrors(file, &collector)) throw Error("pb: " + collector.text);
        }
        lua_pushboolean(L, true);
        return 1;
    });
}

// pb.encode(typeName, table) -> bytes
int Encode(lua_State* L) {
    return LuaGuard(L, [L] {
        PbTypes& types = TypesOf(L);
        const pb::Descriptor& type = MessageType(L, 1);
        if (lua_type(L, 2) != LUA_TTABLE) throw Error("pb.encode: table expected, got " + LuaDescribe(L, 2));
        // The prototype belongs to the factory; New makes a separate message, which is freed on
        // return.
        std::unique_ptr<pb::Message> message(types.factory.GetPrototype(&type)->New());
        Fill(L, 2, *message, 0);
        // Proto2's required fields are checked before writing, so that the error can list the
        // missing ones.
        if (!message->IsInitialized()) {
            throw Error(Format("pb.encode: {0} misses {1}", type.full_name(), message->InitializationErrorString()));
        }
        const std::string bytes = message->SerializeAsString();
        lua_pushlstring(L, bytes.data(), bytes.size());
        return 1;
    });
}

// pb.decode(typeName, bytes) -> table
int Decode(lua_State* L) {
    return LuaGuard(L, [L] {
        PbTypes& types = TypesOf(L);
        const pb::Descriptor& type = MessageType(L, 1);
        const auto bytes = LuaValue<std::string_view>::Get(L, 2);
        std::unique_ptr<pb::Message> message(types.factory.GetPrototype(&type)->New());
        // Parsing fails on malformed bytes and also when a required proto2 field is missing.
        if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            throw Error(Format("pb.decode: the bytes are no {0}", type.full_name()));
        }
        PushMessage(L, *message);
        return 1;
    });
}

// The finalizer gets the box as its argument, not as an upvalue. Nulling the pointer makes a
// second call do nothing and TypesOf refuse from then on.
int Collect(lua_State* L) {
    if (TypesBox* box = BoxAt(L, 1)) delete std::exchange(box->types, nullptr);
    return 0;
}

}  // namespace
}  // namespace stage

// Makes the box and its finalizer first, then the module table with three closures over that box.
// Each call makes a pool of its own, so types loaded through one module table are unknown to
// another.
extern "C" int luaopen_pb(lua_State* L) {
    using namespace stage;
    auto types = std::make_unique<PbTypes>();
    new (lua_newuserdata(L, sizeof(TypesBox))) TypesBox{TYPES_MARK, types.release()};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_createtable(L, 0, 3);
    for (const auto& [name, function] :
         {std::pair<const char*, lua_CFunction>{"load", Load}, {"encode", Encode}, {"decode", Decode}}) {
        // The box lies just below the module table. Its copy becomes the closure's upvalue, which
        // keeps the box alive as long as any of the functions is.
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, function, 1);
        lua_setfield(L, -2, name);
    }
    return 1;
}
