/*
 * Holds the conversions too long or too rare to sit inline: the fallback reads of numbers and
 * strings, 64-bit integers as cdata, vector and colour tables, and the metatables of callback
 * userdata. A 64-bit integer is recognised by the type id in front of its payload, so
 * LearnInt64Layout must have succeeded before Int64Kind or PushInt64 is used. What it learns is
 * kept in two process-wide atomics that all VMs share. A value of the wrong type ends in a
 * LuaConversionError saying what was expected and what was given.
 */
#include "platform/lua/lua_value.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace stage {

// The base is initialised first, so the message is built from both strings before they are moved
// into the members.
LuaConversionError::LuaConversionError(std::string expected, std::string given)
    : Error(expected + " expected, got " + given), _expected(std::move(expected)), _given(std::move(given)) {}

void LuaValueSupport::Refuse(lua_State* L, int index, std::string_view expected) {
    throw LuaConversionError(std::string(expected), LuaDescribe(L, index));
}

// The type test comes first because lua_tonumber would also convert a numeric string such as "12",
// which is refused here.
double LuaValueSupport::GetNumberThroughApi(lua_State* L, int index, const char* expected) {
    if (lua_type(L, index) != LUA_TNUMBER) Refuse(L, index, expected);
    return lua_tonumber(L, index);
}

// lua_tolstring turns a number into a string in its stack slot, so a table key under lua_next must
// be read from a copy. The view points into Lua's own string and holds only while that string is
// kept alive.
std::string_view LuaStringSupport::GetThroughApi(lua_State* L, int index, const char* expected) {
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) LuaValueSupport::Refuse(L, index, expected);
    size_t length = 0;
    const char* chars = lua_tolstring(L, index, &length);
    return {chars, length};
}

namespace {

// LuaJIT's fixed type ids of the 64-bit integers and of a type object.
constexpr uint16_t CTYPE_INT64 = 11;
constexpr uint16_t CTYPE_UINT64 = 12;
constexpr int CDATA = 10;  // LuaJIT's cdata, in lua_type

// A cdata's header ends with its 16-bit type id, just before the payload; how far before depends on how the VM was
// built, and is learnt once from values of known types.
std::atomic<int> cdataTypeOffset{0};
std::atomic<uint16_t> typeObjectType{0};  // the type id of a type object, learnt with the offset

// Offset 2 reads the two bytes that end where the payload begins; offset 6 leaves four bytes
// between. The copy avoids any demand on alignment.
uint16_t CdataType(const void* payload, int offset) {
    uint16_t type = 0;
    std::memcpy(&type, static_cast<const uint8_t*>(payload) - offset, sizeof(type));
    return type;
}

// The int64_t or uint64_t type object: it makes a value when called.
bool IsIntegerType(lua_State* L, int index, uint16_t integerType) {
    if (lua_type(L, index) != CDATA) return false;
    const void* payload = lua_topointer(L, index);
    // The payload of a type object is the id of the type that it stands for.
    int32_t typeOf = 0;
    std::memcpy(&typeOf, payload, sizeof(typeOf));
    return CdataType(payload, cdataTypeOffset) == typeObjectType && typeOf == integerType;
}

}  // namespace

void LuaValueSupport::LearnInt64Layout(lua_State* L, int int64Type, int int64Index, int uint64Index) {
    for (const int offset : {6, 2, 10, 14}) {
        if (CdataType(lua_topointer(L, int64Index), offset) == CTYPE_INT64 &&
            CdataType(lua_topointer(L, uint64Index), offset) == CTYPE_UINT64) {
            // Both must be stored before the check below, as IsIntegerType reads them.
            cdataTypeOffset = offset;
            typeObjectType = CdataType(lua_topointer(L, int64Type), offset);
            if (IsIntegerType(L, int64Type, CTYPE_INT64)) return;
        }
    }
    throw Error("the Lua VM keeps its 64-bit integers in a form that this build does not know");
}

int LuaValueSupport::Int64Kind(lua_State* L, int index) {
    if (lua_type(L, index) != CDATA) return 0;
    const uint16_t type = CdataType(lua_topointer(L, index), cdataTypeOffset);
    return type == CTYPE_INT64 ? 1 : type == CTYPE_UINT64 ? 2 : 0;
}

// Reads eight bytes whatever the value is, so the caller checks Int64Kind first.
uint64_t LuaValueSupport::Int64Bits(lua_State* L, int index) {
    // A scalar cdata's payload is where lua_topointer points.
    uint64_t bits = 0;
    std::memcpy(&bits, lua_topointer(L, index), sizeof(bits));
    return bits;
}

void LuaValueSupport::PushInt64(lua_State* L, uint64_t bits, bool isSigned) {
    LuaVm& vm = LuaVm::Of(L);
    const uint16_t type = isSigned ? CTYPE_INT64 : CTYPE_UINT64;
    LuaPushOwn(L, isSigned ? vm.int64Type : vm.uint64Type, CDATA);
    if (!IsIntegerType(L, -1, type)) {
        lua_pop(L, 1);
        throw Error("a script has replaced the bindings' 64-bit integer type");
    }
    // The call goes through the metatable of all cdata, which a script can replace: what it gives is checked.
    LuaCallNested(L, 0, 1);
    // Eight bytes are written into this value next, so it must be a 64-bit integer cdata first.
    if (Int64Kind(L, -1) != (isSigned ? 1 : 2)) {
        lua_pop(L, 1);
        throw Error("a script has replaced how 64-bit integers are made");
    }
    std::memcpy(const_cast<void*>(lua_topointer(L, -1)), &bits, sizeof(bits));
}

float LuaValueSupport::Field(lua_State* L, int index, const char* name, float absent, const char* expected) {
    lua_pushstring(L, name);
    // The pushed name moves relative indices down by one: -1 becomes -2. Absolute and
    // pseudo-indices stay as they are.
    lua_rawget(L, index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index);
    const int type = lua_type(L, -1);
    const float value = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    if (type == LUA_TNUMBER) return value;
    // Only nil counts as absent: a colour without "a" gets 1, but one whose "a" is a string is
    // refused. REQUIRED is NaN, which equals nothing, hence isnan.
    if (type != LUA_TNIL || std::isnan(absent)) {
        throw LuaConversionError(expected, LuaDescribe(L, index) + " without a number in " + name);
    }
    return absent;
}

// `count` must be 2 or 3. Without a metatable in the registry slot the vector stays a plain table
// with the same fields.
void LuaValueSupport::PushVector(lua_State* L, const float* components, int count) {
    static const char* const NAMES[] = {"x", "y", "z"};
    lua_createtable(L, 0, count);
    for (int i = 0; i < count; ++i) {
        lua_pushstring(L, NAMES[i]);
        lua_pushnumber(L, components[i]);
        lua_rawset(L, -3);
    }
    const LuaVm& vm = LuaVm::Of(L);
    const int meta = count == 2 ? vm.vector2Meta : vm.vector3Meta;
    if (meta != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
        if (lua_istable(L, -1)) {
            lua_setmetatable(L, -2);
        } else {
            lua_pop(L, 1);
        }
    }
}

// The metatable is kept in the registry under the address of `key`, so each callback signature
// makes it once a VM.
void LuaHostFunctionSupport::SetMetatable(lua_State* L, const void* key, lua_CFunction call, lua_CFunction collect) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_createtable(L, 0, 3);
        lua_pushcfunction(L, call);
        lua_setfield(L, -2, "__call");
        lua_pushcfunction(L, collect);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "function");
        // getmetatable gives scripts this string instead of the table, and setmetatable refuses to
        // replace it.
        lua_setfield(L, -2, "__metatable");
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
}

void LuaValue<Color>::Push(lua_State* L, const Color& value) {
    lua_createtable(L, 0, 4);
    for (const auto& [name, component] : {std::pair{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}}) {
        lua_pushstring(L, name);
        lua_pushnumber(L, component);
        lua_rawset(L, -3);
    }
}

}  // namespace stage
