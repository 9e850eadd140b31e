#include "platform/protobuf/pb_module.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string>

#include "platform/lua/lua_value.h"
#include "platform/util/format.h"

namespace stage {
namespace {

namespace pb = google::protobuf;
using Field = pb::FieldDescriptor;

// What one VM's `pb` knows: the message types loaded so far.
struct PbTypes {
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

PbTypes& TypesOf(lua_State* L) {
    return **static_cast<std::unique_ptr<PbTypes>*>(lua_touserdata(L, lua_upvalueindex(1)));
}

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
    if (!closed || field.enum_type()->FindValueByNumber(number)) return number;
    throw Error(Format("pb: the field {0}: {1} is no {2}", field.full_name(), number, field.enum_type()->full_name()));
}

// Sets (or, for a repeated field, adds) the value at `index`.
void Put(lua_State* L, int index, pb::Message& message, const Field& field, int depth) {
    const pb::Reflection& r = *message.GetReflection();
    const bool many = field.is_repeated();
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32: {
            const auto value = Read<int32_t>(L, index, field);
            many ? r.AddInt32(&message, &field, value) : r.SetInt32(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_UINT32: {
            const auto value = Read<uint32_t>(L, index, field);
            many ? r.AddUInt32(&message, &field, value) : r.SetUInt32(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_INT64: {
            const auto value = Read<int64_t>(L, index, field);
            many ? r.AddInt64(&message, &field, value) : r.SetInt64(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_UINT64: {
            // A signed cdata serves as well: its bits are taken as they are.
            const auto value = LuaValueSupport::Int64Kind(L, index) == 1
                                   ? static_cast<uint64_t>(Read<int64_t>(L, index, field))
                                   : Read<uint64_t>(L, index, field);
            many ? r.AddUInt64(&message, &field, value) : r.SetUInt64(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_DOUBLE: {
            const auto value = Read<double>(L, index, field);
            many ? r.AddDouble(&message, &field, value) : r.SetDouble(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_FLOAT: {
            const auto value = Read<float>(L, index, field);
            many ? r.AddFloat(&message, &field, value) : r.SetFloat(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_BOOL: {
            const auto value = Read<bool>(L, index, field);
            many ? r.AddBool(&message, &field, value) : r.SetBool(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_STRING: {
            auto value = Read<std::string>(L, index, field);
            many ? r.AddString(&message, &field, std::move(value)) : r.SetString(&message, &field, std::move(value));
            break;
        }
        case Field::CPPTYPE_ENUM: {
            const int value = EnumNumber(L, index, field);
            many ? r.AddEnumValue(&message, &field, value) : r.SetEnumValue(&message, &field, value);
            break;
        }
        case Field::CPPTYPE_MESSAGE: {
            if (lua_type(L, index) != LUA_TTABLE) {
                throw Error(
                    Format("pb: the field {0}: table expected, got {1}", field.full_name(), LuaDescribe(L, index)));
            }
            pb::Message* child = many ? r.AddMessage(&message, &field) : r.MutableMessage(&message, &field);
            Fill(L, index, *child, depth + 1);
            break;
        }
    }
}

void Fill(lua_State* L, int table, pb::Message& message, int depth) {
    if (depth > 100) throw Error("pb: the table is nested too deeply");
    if (table < 0) table = lua_gettop(L) + table + 1;
    luaL_checkstack(L, 6, "pb");
    const pb::Descriptor& type = *message.GetDescriptor();
    lua_pushnil(L);
    while (lua_next(L, table)) {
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
                pb::Message& entry = *message.GetReflection()->AddMessage(&message, field);
                lua_pushvalue(L, -2);  // a copy, as reading a number key as a string would change it in place
                Put(L, lua_gettop(L), entry, *entryType.map_key(), depth);
                Put(L, lua_gettop(L) - 1, entry, *entryType.map_value(), depth);
                lua_pop(L, 2);
            }
        } else if (field->is_repeated()) {
            if (lua_type(L, value) != LUA_TTABLE) {
                throw Error(
                    Format("pb: the field {0}: table expected, got {1}", field->full_name(), LuaDescribe(L, value)));
            }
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

// Pushes one value of the field: the `i`th of a repeated one, or the only one.
void PushValue(lua_State* L, const pb::Message& message, const Field& field, int i) {
    const pb::Reflection& r = *message.GetReflection();
    const bool many = field.is_repeated();
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32:
            LuaValue<int32_t>::Push(L, many ? r.GetRepeatedInt32(message, &field, i) : r.GetInt32(message, &field));
            break;
        case Field::CPPTYPE_UINT32:
            LuaValue<uint32_t>::Push(L, many ? r.GetRepeatedUInt32(message, &field, i) : r.GetUInt32(message, &field));
            break;
        case Field::CPPTYPE_INT64:
            LuaValue<int64_t>::Push(L, many ? r.GetRepeatedInt64(message, &field, i) : r.GetInt64(message, &field));
            break;
        case Field::CPPTYPE_UINT64:
            LuaValue<uint64_t>::Push(L, many ? r.GetRepeatedUInt64(message, &field, i) : r.GetUInt64(message, &field));
            break;
        case Field::CPPTYPE_DOUBLE:
            lua_pushnumber(L, many ? r.GetRepeatedDouble(message, &field, i) : r.GetDouble(message, &field));
            break;
        case Field::CPPTYPE_FLOAT:
            lua_pushnumber(L, many ? r.GetRepeatedFloat(message, &field, i) : r.GetFloat(message, &field));
            break;
        case Field::CPPTYPE_BOOL:
            lua_pushboolean(L, many ? r.GetRepeatedBool(message, &field, i) : r.GetBool(message, &field));
            break;
        case Field::CPPTYPE_STRING: {
            std::string scratch;
            const std::string& text = many ? r.GetRepeatedStringReference(message, &field, i, &scratch)
                                           : r.GetStringReference(message, &field, &scratch);
            lua_pushlstring(L, text.data(), text.size());
            break;
        }
        case Field::CPPTYPE_ENUM:
            lua_pushnumber(L, many ? r.GetRepeatedEnumValue(message, &field, i) : r.GetEnumValue(message, &field));
            break;
        case Field::CPPTYPE_MESSAGE:
            PushMessage(L, many ? r.GetRepeatedMessage(message, &field, i) : r.GetMessage(message, &field));
            break;
    }
}

void PushMessage(lua_State* L, const pb::Message& message) {
    luaL_checkstack(L, 6, "pb");
    const pb::Reflection& r = *message.GetReflection();
    std::vector<const Field*> fields;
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
            if (types.pool.FindFileByName(file.name())) continue;
            Collector collector;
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
        std::unique_ptr<pb::Message> message(types.factory.GetPrototype(&type)->New());
        Fill(L, 2, *message, 0);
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
        if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            throw Error(Format("pb.decode: the bytes are no {0}", type.full_name()));
        }
        PushMessage(L, *message);
        return 1;
    });
}

int Collect(lua_State* L) {
    static_cast<std::unique_ptr<PbTypes>*>(lua_touserdata(L, 1))->~unique_ptr();
    return 0;
}

}  // namespace
}  // namespace stage

extern "C" int luaopen_pb(lua_State* L) {
    using namespace stage;
    new (lua_newuserdata(L, sizeof(std::unique_ptr<PbTypes>))) std::unique_ptr<PbTypes>(new PbTypes());
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_createtable(L, 0, 3);
    for (const auto& [name, function] :
         {std::pair<const char*, lua_CFunction>{"load", Load}, {"encode", Encode}, {"decode", Decode}}) {
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, function, 1);
        lua_setfield(L, -2, name);
    }
    return 1;
}
