/*
 * Offers the sproto schema codec to Lua scripts. A script parses schema text into a handle, may
 * take a type handle from it, and passes either one to encode or decode. Encoding reads a Lua
 * table into a SprotoValue under the guidance of the type and hands that to SprotoSchema; decoding
 * takes the opposite path and builds tables. Handles are userdata that share ownership of the
 * schema, so a type stays valid after its schema handle is collected. The metatables must exist
 * before the first handle is pushed, which luaopen_sproto_core sees to.
 */
#include "platform/sproto/sproto_module.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/lua/lua_call.h"
#include "platform/sproto/sproto_schema.h"
#include "platform/util/format.h"

namespace stage {
namespace {

// Also what stops a table that contains itself, which could otherwise be followed without end.
constexpr int MAX_DEPTH = 64;
constexpr double EXACT = 9007199254740992.0;  // 2^53: integers beyond it cross as int64_t cdata
constexpr const char* PROTO_META = "stage.sproto.proto";
constexpr const char* TYPE_META = "stage.sproto.type";
// Written into each handle when it is made and zeroed by Collect; HandleAt accepts a userdata only
// while it holds this value.
constexpr uint64_t MARK = 0x53505254ULL;

// A parsed schema, or one of its types; the type keeps its schema alive.
struct Handle {
    uint64_t mark;
    std::shared_ptr<const SprotoSchema> schema;
    // Null in a schema handle. Otherwise it points into `schema`, and is valid only as long as
    // that is held.
    const SprotoType* type;
};

// A schema or a type, told apart by the handle itself: a script can swap metatables through the debug library. A
// handle whose __gc a script has called is refused.
Handle* HandleAt(lua_State* L, int index) {
    // The size is compared before the mark is read, so a smaller userdata made by another library
    // is not read past its end.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Handle)) return nullptr;
    auto* handle = static_cast<Handle*>(lua_touserdata(L, index));
    return handle->mark == MARK ? handle : nullptr;
}

Handle& Check(lua_State* L, int index, const char* meta, const char* expected) {
    Handle* handle = HandleAt(L, index);
    // Compares pointers, not text, so callers must pass the TYPE_META or PROTO_META constant
    // itself.
    const bool wantType = meta == TYPE_META;
    if (!handle || (handle->type != nullptr) != wantType) {
        throw Error(Format("bad argument #{0} ({1} expected, got {2})", index, expected, luaL_typename(L, index)));
    }
    return *handle;
}

void PushHandle(lua_State* L, std::shared_ptr<const SprotoSchema> schema, const SprotoType* type) {
    // Lua owns the memory and frees it without running a destructor; Collect, set as __gc,
    // releases the shared_ptr. A non-null `type` must belong to `schema`.
    new (lua_newuserdata(L, sizeof(Handle))) Handle{MARK, std::move(schema), type};
    luaL_getmetatable(L, type ? TYPE_META : PROTO_META);
    lua_setmetatable(L, -2);
}

std::string_view Text(lua_State* L, int index, const char* what) {
    // A number is refused, though lua_tolstring would take it: that call converts the value in its
    // stack slot, which upsets lua_next when the slot is a key. The view returned points into
    // Lua's own string and lasts only while that string is reachable.
    if (lua_type(L, index) != LUA_TSTRING) {
        throw Error(Format("bad argument #{0} ({1} expected, got {2})", index, what, luaL_typename(L, index)));
    }
    size_t length = 0;
    const char* chars = lua_tolstring(L, index, &length);
    return {chars, length};
}

const SprotoType& FindType(const Handle& proto, std::string_view name) {
    const SprotoType* type = proto.schema->FindType(name);
    if (!type) throw SprotoError(Format("sproto: no type {0}", name));
    return *type;
}

// Lua to message.

SprotoValue ToValue(lua_State* L, int index, const SprotoType& type, int depth);

// Reads one value, either a single field or one element of a list. `index` must be absolute,
// because nested reads push onto the stack before it is used again.
SprotoValue Scalar(lua_State* L, int index, const SprotoField& field, int depth) {
    const auto refuse = [&](const char* expected) {
        return SprotoError(
            Format("sproto: the field {0} takes {1}, not {2}", field.name, expected, luaL_typename(L, index)));
    };
    switch (field.kind) {
        case SprotoField::Kind::Integer:
            if (lua_type(L, index) == LUA_TNUMBER) {
                const double number = lua_tonumber(L, index);
                // Passed on unscaled; the codec applies the decimals when it encodes.
                if (field.decimals > 0) return number;
                // EXACT * 1024 is 2^63, the first value too large for an int64_t, and casting it,
                // an infinity or a NaN would be undefined. A fraction is cut off, so 3.7 becomes
                // 3.
                if (!std::isfinite(number) || std::abs(number) >= EXACT * 1024) throw refuse("an integer");
                return static_cast<int64_t>(number);
            }
            if (const int kind = LuaValueSupport::Int64Kind(L, index)) {
                const uint64_t bits = LuaValueSupport::Int64Bits(L, index);
                // Kind 2 is treated as unsigned: from 2^63 up, its bits would turn negative in an
                // int64_t, so they are refused.
                if (kind == 2 && bits > uint64_t(INT64_MAX)) throw refuse("an integer of 63 bits");
                return static_cast<int64_t>(bits);
            }
            throw refuse("an integer");
        case SprotoField::Kind::Double:
            if (lua_type(L, index) != LUA_TNUMBER) throw refuse("a number");
            return static_cast<double>(lua_tonumber(L, index));
        case SprotoField::Kind::Boolean:
            if (lua_type(L, index) != LUA_TBOOLEAN) throw refuse("a boolean");
            return static_cast<bool>(lua_toboolean(L, index));
        case SprotoField::Kind::String:
        case SprotoField::Kind::Binary:
            // Numbers are not turned into texts here, although Lua itself would do so.
            if (lua_type(L, index) != LUA_TSTRING) throw refuse("a string");
            return std::string(Text(L, index, "string"));
        case SprotoField::Kind::Struct:
            if (lua_type(L, index) != LUA_TTABLE) throw refuse("a table");
            return ToValue(L, index, *field.type, depth + 1);
    }
    throw refuse("a value");
}

// Reads an array field in one of two forms: a sequence counted from 1 when the field has no key,
// or a map from key to element when it has one. Both produce a plain list.
SprotoValue ToList(lua_State* L, int index, const SprotoField& field, int depth) {
    if (lua_type(L, index) != LUA_TTABLE) {
        throw SprotoError(Format("sproto: the field {0} takes a table, not {1}", field.name, luaL_typename(L, index)));
    }
    SprotoValue::List list;
    if (field.key.empty()) {
        const int length = static_cast<int>(lua_objlen(L, index));
        for (int i = 1; i <= length; ++i) {
            // A raw read, so no metamethod runs for the elements. A hole within the length gives
            // nil, which Scalar refuses.
            lua_rawgeti(L, index, i);
            list.push_back(Scalar(L, lua_gettop(L), field, depth));
            lua_pop(L, 1);
        }
        return list;
    }
    // A map: its values, in the order of their keys, so that the same table gives the same bytes.
    std::vector<std::pair<std::variant<std::monostate, double, std::string>, SprotoValue>> entries;
    lua_pushnil(L);
    while (lua_next(L, index)) {
        // Variants compare by alternative first and by value second, so numbers come before
        // strings: the keys "a", 10 and 2 are sent as 2, 10, "a". Keys of other types stay
        // monostate, go first and keep the order in which lua_next gave them.
        std::variant<std::monostate, double, std::string> key;
        if (lua_type(L, -2) == LUA_TNUMBER) {
            key = lua_tonumber(L, -2);
        } else if (lua_type(L, -2) == LUA_TSTRING) {
            key = std::string(Text(L, lua_gettop(L) - 1, "string"));
        }
        // The table key serves only for sorting and is not sent. On decoding, the key is taken
        // from the element's own key field, so the element must carry it.
        entries.emplace_back(std::move(key), Scalar(L, lua_gettop(L), field, depth));
        // Removes the value but leaves the key, which lua_next needs to find the next entry.
        lua_pop(L, 1);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : entries) list.push_back(std::move(entry.second));
    return list;
}

SprotoValue ToValue(lua_State* L, int index, const SprotoType& type, int depth) {
    if (depth > MAX_DEPTH) throw SprotoError(Format("sproto: a message nests more than {0} structs", MAX_DEPTH));
    // One level holds up to three slots at once: the field's value and, for a map, a key and an
    // element. Each nested struct reserves its own.
    if (!lua_checkstack(L, 4)) throw SprotoError("sproto: stack overflow");
    SprotoValue::Members members;
    for (const SprotoField& field : type.fields()) {
        // Honours __index, so defaults and proxy tables work, and a script may therefore run in
        // the middle of encoding. Keys that the type does not name are never looked at.
        lua_getfield(L, index, field.name.c_str());
        const int at = lua_gettop(L);
        // Nil means that the field is absent, and no member is made for it.
        if (!lua_isnil(L, at)) {
            members.emplace_back(field.name, field.isArray ? ToList(L, at, field, depth) : Scalar(L, at, field, depth));
        }
        lua_pop(L, 1);
    }
    return members;
}

// Message to Lua.

void PushValue(lua_State* L, const SprotoValue& value, const SprotoField* field);

// Leaves one new table on the stack. A field missing from the message is not set, so a script
// reads nil for it.
void PushStruct(lua_State* L, const SprotoValue::Members& members, const SprotoType& type) {
    lua_createtable(L, 0, static_cast<int>(members.size()));
    for (const auto& [name, value] : members) {
        PushValue(L, value, type.FindField(name));
        lua_setfield(L, -2, name.c_str());
    }
}

void PushValue(lua_State* L, const SprotoValue& value, const SprotoField* field) {
    if (!lua_checkstack(L, 4)) throw SprotoError("sproto: stack overflow");
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                // 9007199254740991 still goes out as a plain number, while 9007199254740992 and
                // above become cdata, because a double can no longer tell every integer apart
                // there.
                if (std::abs(static_cast<double>(held)) < EXACT) {
                    lua_pushnumber(L, static_cast<double>(held));
                } else {
                    LuaValueSupport::PushInt64(L, static_cast<uint64_t>(held), true);
                }
            } else if constexpr (std::is_same_v<T, double>) {
                lua_pushnumber(L, held);
            } else if constexpr (std::is_same_v<T, bool>) {
                lua_pushboolean(L, held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                lua_pushlstring(L, held.data(), held.size());
            } else if constexpr (std::is_same_v<T, SprotoValue::Members>) {
                PushStruct(L, held, *field->type);
            } else {
                lua_createtable(L, static_cast<int>(held.size()), 0);
                // A map needs struct elements, since the key is read from inside each one. Other
                // lists become sequences.
                const bool isMap = field && !field->key.empty() && field->type;
                int position = 0;
                for (const auto& element : held) {
                    if (isMap) {
                        const SprotoValue* key = element.Find(field->key);
                        // An element without its key field has no place in the table and is left
                        // out. When two elements share a key, the later one replaces the earlier.
                        if (!key) continue;
                        PushValue(L, *key, field->type->FindField(field->key));
                        // With `id` as the key field, an element whose id is 7 ends up at t[7]. It
                        // is pushed with the list's own field, whose type describes a single
                        // element.
                        PushValue(L, element, field);
                        lua_rawset(L, -3);
                    } else {
                        PushValue(L, element, field);
                        lua_rawseti(L, -2, ++position);
                    }
                }
            }
        },
        value.value);
}

// The functions.

int NewProto(lua_State* L) {
    return LuaGuard(L, [L] {
        PushHandle(L, SprotoSchema::Parse(Text(L, 1, "schema text")), nullptr);
        return 1;
    });
}

int QueryType(lua_State* L) {
    return LuaGuard(L, [L] {
        const Handle& proto = Check(L, 1, PROTO_META, "sproto schema");
        const SprotoType& type = FindType(proto, Text(L, 2, "type name"));
        // The new handle shares the schema, which keeps `type` valid even if the script drops the
        // schema handle. An unknown name has already thrown in FindType.
        PushHandle(L, proto.schema, &type);
        return 1;
    });
}

// The type: a type handle at `index`, or a schema there and a type name after it. `keep` holds the schema for the
// rest of the call, as reading a table can run a script that calls the handle's __gc.
const SprotoType& TypeArgument(lua_State* L, int& index, std::shared_ptr<const SprotoSchema>& keep) {
    if (const Handle* handle = HandleAt(L, index); handle && !handle->type) {
        keep = handle->schema;
        const SprotoType& type = FindType(*handle, Text(L, index + 1, "type name"));
        // `index` is left at the first argument after the type: 3 when called with a schema and a
        // name, 2 when called with a type handle.
        index += 2;
        return type;
    }
    const Handle& handle = Check(L, index, TYPE_META, "sproto type");
    keep = handle.schema;
    ++index;
    return *handle.type;
}

int Encode(lua_State* L) {
    return LuaGuard(L, [L] {
        // The message's fields are read through their metamethods, which may encode again.
        const LuaNesting nesting(L);
        int at = 1;
        std::shared_ptr<const SprotoSchema> keep;
        const SprotoType& type = TypeArgument(L, at, keep);
        if (lua_type(L, at) != LUA_TTABLE) {
            throw Error(Format("bad argument #{0} (table expected, got {1})", at, luaL_typename(L, at)));
        }
        // The whole table is read into a message before a byte is written, so the codec itself
        // runs no script.
        const Bytes bytes = SprotoSchema::Encode(type, ToValue(L, at, type, 0));
        lua_pushlstring(L, bytes.data(), bytes.size());
        return 1;
    });
}

int Decode(lua_State* L) {
    return LuaGuard(L, [L] {
        int at = 1;
        std::shared_ptr<const SprotoSchema> keep;
        const SprotoType& type = TypeArgument(L, at, keep);
        const std::string_view bytes = Text(L, at, "string");
        // Counts the bytes to skip, from 0, unlike Lua's own string positions.
        const double offset = lua_isnoneornil(L, at + 1) ? 0 : luaL_checknumber(L, at + 1);
        // Written as a negation so that NaN is refused as well. An offset equal to the length
        // passes and leaves no bytes to decode.
        if (!(offset >= 0) || offset > static_cast<double>(bytes.size())) {
            throw Error(Format("sproto: offset {0} lies outside {1} bytes", offset, bytes.size()));
        }
        size_t used = 0;
        const SprotoValue message = SprotoSchema::Decode(type, bytes.substr(static_cast<size_t>(offset)), &used);
        PushStruct(L, std::get<SprotoValue::Members>(message.value), type);
        // Counted from the offset and not from the start of the string: a caller that decoded at
        // offset 10 and got 6 back goes on at 16.
        lua_pushnumber(L, static_cast<double>(used));
        return 2;
    });
}

int Pack(lua_State* L) {
    return LuaGuard(L, [L] {
        // Works on plain bytes and needs no schema; packing and encoding are separate steps for
        // the script to combine.
        const Bytes packed = SprotoPack(Text(L, 1, "string"));
        lua_pushlstring(L, packed.data(), packed.size());
        return 1;
    });
}

int Unpack(lua_State* L) {
    return LuaGuard(L, [L] {
        const Bytes unpacked = SprotoUnpack(Text(L, 1, "string"));
        lua_pushlstring(L, unpacked.data(), unpacked.size());
        return 1;
    });
}

void PushTypeName(lua_State* L, const SprotoType* type) {
    // Nil stands for a protocol that has no request or no response type.
    type ? lua_pushstring(L, type->name().c_str()) : lua_pushnil(L);
}

int Protocol(lua_State* L) {
    return LuaGuard(L, [L] {
        const Handle& proto = Check(L, 1, PROTO_META, "sproto schema");
        // A Lua number is looked up as a tag and a string as a name, so "5" is a name and not tag
        // 5.
        const SprotoProtocol* protocol = lua_type(L, 2) == LUA_TNUMBER
                                             ? proto.schema->FindProtocol(static_cast<int>(lua_tonumber(L, 2)))
                                             : proto.schema->FindProtocol(Text(L, 2, "protocol name or tag"));
        // An unknown protocol returns no values instead of raising an error, unlike an unknown
        // type name.
        if (!protocol) return 0;
        lua_pushnumber(L, protocol->tag);
        lua_pushstring(L, protocol->name.c_str());
        PushTypeName(L, protocol->request);
        PushTypeName(L, protocol->response);
        return 4;
    });
}

int Collect(lua_State* L) {
    if (Handle* handle = HandleAt(L, 1)) {
        handle->~Handle();
        // Cleared so that a second run, whether from a script or from the collector, finds no
        // handle and does not release the schema twice.
        handle->mark = 0;
    }
    return 0;
}

int TypeName(lua_State* L) {
    return LuaGuard(L, [L] {
        lua_pushstring(L, ("sproto type " + Check(L, 1, TYPE_META, "sproto type").type->name()).c_str());
        return 1;
    });
}

void MakeMetatable(lua_State* L, const char* name, const luaL_Reg* methods) {
    luaL_newmetatable(L, name);
    lua_pushcfunction(L, Collect);
    lua_setfield(L, -2, "__gc");
    lua_pushstring(L, "sproto");
    lua_setfield(L, -2, "__metatable");  // kept from getmetatable and setmetatable
    // Type handles pass null here and get no __index, so they have no methods of their own.
    if (methods) {
        lua_newtable(L);
        luaL_register(L, nullptr, methods);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

}  // namespace
}  // namespace stage

// Lua's require looks for this symbol when asked for sproto.core, as it replaces dots with
// underscores.
extern "C" int luaopen_sproto_core(lua_State* L) {
    using namespace stage;
    // The same functions serve as methods and as module functions, because a colon call passes the
    // handle as the first argument: proto:encode(name, t) is encode(proto, name, t).
    static const luaL_Reg PROTO_METHODS[] = {
        {"querytype", QueryType}, {"protocol", Protocol}, {"encode", Encode}, {"decode", Decode}, {nullptr, nullptr}};
    MakeMetatable(L, PROTO_META, PROTO_METHODS);
    MakeMetatable(L, TYPE_META, nullptr);
    // Only type handles get a __tostring, which TypeName answers with the name of the type.
    luaL_getmetatable(L, TYPE_META);
    lua_pushcfunction(L, TypeName);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
    // newproto and parse are two names for one function.
    static const luaL_Reg FUNCTIONS[] = {{"newproto", NewProto}, {"parse", NewProto},    {"querytype", QueryType},
                                         {"encode", Encode},     {"decode", Decode},     {"pack", Pack},
                                         {"unpack", Unpack},     {"protocol", Protocol}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, FUNCTIONS);
    return 1;
}
