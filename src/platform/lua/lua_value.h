#pragma once

#include <chrono>
#include <climits>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/lua/lua_object.h"
#include "platform/lua/lua_ref.h"
#include "platform/lua/lua_stack.h"
#include "platform/math/color.h"
#include "platform/math/scalar.h"
#include "platform/math/vector.h"
#include "platform/util/type_name.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace stage {

/// How a C++ type crosses to Lua and back, one specialisation a kind of type:
///   static void Push(lua_State*, const T&);
///   static bool Is(lua_State*, int index);   the strict test by which overloads are chosen
///   static T Get(lua_State*, int index);     converts, or throws LuaConversionError
///   static std::string Name();               the type as the reference and the annotations give it
///
/// Booleans are Lua booleans. Integers of up to 32 bits, enumerations and std::chrono durations are plain numbers,
/// read truncated toward zero and saturated. Other 64-bit integers are LuaJIT's int64_t and uint64_t cdata, which
/// keep all their bits; a plain number is accepted for them. Strings and byte buffers (std::vector<uint8_t>,
/// std::span<const uint8_t>) are Lua strings, embedded zeros included; a number is accepted for a string, but not
/// for a LuaString nor a byte buffer. Vectors are
/// tables with x, y (and z); colours tables with r, g, b, a. std::vector and maps are tables. Lua functions arrive as
/// LuaFunction or std::function; nil gives an empty one. Engine objects are userdata holding their handle.
template <class T, class Enable = void>
struct LuaValue;

template <class T>
concept LuaConvertible = requires {
    LuaValue<T>::Name();
};

// The shared pieces of the specialisations.
struct LuaValueSupport {
    /// As the value of an absent field: the field must be there.
    static constexpr float REQUIRED = std::numeric_limits<float>::quiet_NaN();
#ifdef __SSE2__
    static constexpr bool FAST_TRUNCATION = true;
#else
    static constexpr bool FAST_TRUNCATION = false;
#endif
    [[noreturn, gnu::cold]] static void Refuse(lua_State* L, int index, std::string_view expected);
    static bool IsNumber(lua_State* L, int index) {
        double number = 0;
        return LuaStack::Number(L, index, number) || lua_type(L, index) == LUA_TNUMBER;
    }
    static double GetNumber(lua_State* L, int index, const char* expected) {
        double number = 0;
        if (LuaStack::Number(L, index, number)) [[likely]]
            return number;
        return GetNumberThroughApi(L, index, expected);
    }
    [[gnu::noinline]] static double GetNumberThroughApi(lua_State* L, int index, const char* expected);
    /// 1 for an int64_t cdata, 2 for a uint64_t cdata, 0 otherwise; read from the value itself, so that nothing a
    /// script can reach decides it.
    static int Int64Kind(lua_State* L, int index);
    /// Learns where the VM keeps a cdata's type, from the int64_t type object and an int64_t and a uint64_t value.
    static void LearnInt64Layout(lua_State* L, int int64Type, int int64Index, int uint64Index);
    static uint64_t Int64Bits(lua_State* L, int index);
    static void PushInt64(lua_State* L, uint64_t bits, bool isSigned);
    static float Field(lua_State* L, int index, const char* name, float absent, const char* expected);
    static void PushVector(lua_State* L, const float* components, int count);
};

template <>
struct LuaValue<bool> {
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TBOOLEAN; }
    static bool Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, "boolean");
        return lua_toboolean(L, index);
    }
    static std::string Name() { return "boolean"; }
};

template <class T>
struct LuaValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 4>> {
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<double>(value)); }
    static bool Is(lua_State* L, int index) { return LuaValueSupport::IsNumber(L, index); }
    static T Get(lua_State* L, int index) {
        const double number = LuaValueSupport::GetNumber(L, index, "integer");
        if constexpr (std::is_same_v<T, int> && LuaValueSupport::FAST_TRUNCATION) {
            // The truncation gives INT_MIN for all that ToInt would saturate or zero, and for INT_MIN itself.
            if (const int truncated = _mm_cvttsd_si32(_mm_set_sd(number)); truncated != INT_MIN) return truncated;
        }
        return ToInt<T>(number);
    }
    static std::string Name() { return "integer"; }
};

template <class T>
struct LuaValue<T, std::enable_if_t<std::is_integral_v<T> && sizeof(T) == 8>> {
    static constexpr bool SIGNED = std::is_signed_v<T>;
    static void Push(lua_State* L, T value) { LuaValueSupport::PushInt64(L, static_cast<uint64_t>(value), SIGNED); }
    static bool Is(lua_State* L, int index) {
        return LuaValueSupport::IsNumber(L, index) || LuaValueSupport::Int64Kind(L, index) == (SIGNED ? 1 : 2);
    }
    static T Get(lua_State* L, int index) {
        if (LuaValueSupport::IsNumber(L, index)) return ToInt<T>(lua_tonumber(L, index));
        if (LuaValueSupport::Int64Kind(L, index) == 0) LuaValueSupport::Refuse(L, index, Name());
        return static_cast<T>(LuaValueSupport::Int64Bits(L, index));
    }
    static std::string Name() { return SIGNED ? "int64" : "uint64"; }
};

template <std::floating_point T>
struct LuaValue<T> {
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<double>(value)); }
    static bool Is(lua_State* L, int index) { return LuaValueSupport::IsNumber(L, index); }
    static T Get(lua_State* L, int index) { return static_cast<T>(LuaValueSupport::GetNumber(L, index, "number")); }
    static std::string Name() { return "number"; }
};

template <class E>
struct LuaValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static void Push(lua_State* L, E value) { lua_pushnumber(L, static_cast<double>(static_cast<Underlying>(value))); }
    static bool Is(lua_State* L, int index) { return LuaValueSupport::IsNumber(L, index); }
    static E Get(lua_State* L, int index) {
        return static_cast<E>(ToInt<Underlying>(LuaValueSupport::GetNumber(L, index, "integer")));
    }
    static std::string Name() { return "integer"; }
};

template <class Rep, class Period>
struct LuaValue<std::chrono::duration<Rep, Period>> {
    using Duration = std::chrono::duration<Rep, Period>;
    static void Push(lua_State* L, Duration value) { lua_pushnumber(L, static_cast<double>(value.count())); }
    static bool Is(lua_State* L, int index) { return LuaValueSupport::IsNumber(L, index); }
    static Duration Get(lua_State* L, int index) {
        const double count = LuaValueSupport::GetNumber(L, index, "number");
        if constexpr (std::is_integral_v<Rep>) {
            return Duration(ToInt<Rep>(count));
        } else {
            return Duration(static_cast<Rep>(count));
        }
    }
    static std::string Name() { return "number"; }
};

// Strings and byte buffers share their reading.
struct LuaStringSupport {
    static bool Is(lua_State* L, int index) {
        std::string_view text;
        return LuaStack::String(L, index, text) || lua_type(L, index) == LUA_TSTRING;
    }
    static std::string_view Get(lua_State* L, int index, const char* expected) {
        std::string_view text;
        if (LuaStack::String(L, index, text)) [[likely]]
            return text;
        return GetThroughApi(L, index, expected);
    }
    [[gnu::noinline]] static std::string_view GetThroughApi(lua_State* L, int index, const char* expected);
    static void Push(lua_State* L, const void* bytes, size_t size) {
        lua_pushlstring(L, static_cast<const char*>(bytes), size);
    }
};

template <>
struct LuaValue<std::string> {
    static void Push(lua_State* L, const std::string& value) { LuaStringSupport::Push(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index) { return LuaStringSupport::Is(L, index); }
    static std::string Get(lua_State* L, int index) { return std::string(LuaStringSupport::Get(L, index, "string")); }
    static std::string Name() { return "string"; }
};

/// A parameter that must be a Lua string, where a plain string takes a number too: ids and keys, say. It views the
/// Lua string on the stack, valid for the call that it is an argument of.
struct LuaString : std::string_view {
    LuaString() = default;
    LuaString(std::string_view text) : std::string_view(text) {}  // NOLINT(google-explicit-constructor)
};

template <>
struct LuaValue<LuaString> {
    static void Push(lua_State* L, LuaString value) { LuaStringSupport::Push(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index) { return LuaStringSupport::Is(L, index); }
    static LuaString Get(lua_State* L, int index) {
        std::string_view text;
        if (LuaStack::String(L, index, text)) return text;
        if (lua_type(L, index) != LUA_TSTRING) LuaValueSupport::Refuse(L, index, Name());
        return LuaStringSupport::GetThroughApi(L, index, "string");
    }
    static std::string Name() { return "string"; }
};

/// Views the Lua string on the stack: valid for the call that it is an argument of.
template <>
struct LuaValue<std::string_view> {
    static void Push(lua_State* L, std::string_view value) { LuaStringSupport::Push(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index) { return LuaStringSupport::Is(L, index); }
    static std::string_view Get(lua_State* L, int index) { return LuaStringSupport::Get(L, index, "string"); }
    static std::string Name() { return "string"; }
};

template <>
struct LuaValue<const char*> {
    static void Push(lua_State* L, const char* value) { value ? lua_pushstring(L, value) : lua_pushnil(L); }
    static std::string Name() { return "string"; }
};

template <size_t N>
struct LuaValue<char[N]> {
    static void Push(lua_State* L, const char (&value)[N]) { lua_pushstring(L, value); }
    static std::string Name() { return "string"; }
};

// Byte buffers; a span views the Lua string on the stack, valid for the call that it is an argument of.
template <class Buffer>
struct LuaByteBufferValue {
    static void Push(lua_State* L, const Buffer& value) { LuaStringSupport::Push(L, value.data(), value.size()); }
    static bool Is(lua_State* L, int index) { return LuaStringSupport::Is(L, index); }
    static Buffer Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        const auto bytes = LuaStringSupport::Get(L, index, "string");
        const auto* first = reinterpret_cast<const uint8_t*>(bytes.data());
        return Buffer(first, first + bytes.size());
    }
    static std::string Name() { return "string"; }
};

template <>
struct LuaValue<std::vector<uint8_t>> : LuaByteBufferValue<std::vector<uint8_t>> {};
template <>
struct LuaValue<std::span<const uint8_t>> : LuaByteBufferValue<std::span<const uint8_t>> {};

/// Vector2 and Vector3. A table without z is read with z = 0, so a Vector2 serves for a Vector3.
template <glm::length_t N>
struct LuaValue<glm::vec<N, float>, std::enable_if_t<N == 2 || N == 3>> {
    using Vector = glm::vec<N, float>;
    static void Push(lua_State* L, const Vector& value) { LuaValueSupport::PushVector(L, &value.x, N); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static Vector Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        static constexpr const char* AXES[] = {"x", "y", "z"};
        Vector vector;
        for (glm::length_t axis = 0; axis < N; ++axis) {
            const float absent = axis < 2 ? LuaValueSupport::REQUIRED : 0;
            vector[axis] = LuaValueSupport::Field(L, index, AXES[axis], absent, N == 2 ? "Vector2" : "Vector3");
        }
        return vector;
    }
    static std::string Name() { return N == 2 ? "Vector2" : "Vector3"; }
};

/// A table without a is opaque.
template <>
struct LuaValue<Color> {
    static void Push(lua_State* L, const Color& value);
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static Color Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        return {LuaValueSupport::Field(L, index, "r", LuaValueSupport::REQUIRED, "Color"),
                LuaValueSupport::Field(L, index, "g", LuaValueSupport::REQUIRED, "Color"),
                LuaValueSupport::Field(L, index, "b", LuaValueSupport::REQUIRED, "Color"),
                LuaValueSupport::Field(L, index, "a", 1, "Color")};
    }
    static std::string Name() { return "Color"; }
};

/// Any value; nil gives an empty reference.
template <>
struct LuaValue<LuaRef> {
    static void Push(lua_State* L, const LuaRef& value) { value.Push(L); }
    static bool Is(lua_State*, int) { return true; }
    static LuaRef Get(lua_State* L, int index) { return LuaRef(L, index); }
    static std::string Name() { return "any"; }
};

// A reference to a value of one Lua type; nil gives an empty one.
template <class Ref, int TYPE>
struct LuaTypedRefValue {
    static void Push(lua_State* L, const Ref& value) { value.Push(L); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == TYPE; }
    static Ref Get(lua_State* L, int index) {
        if (!Is(L, index) && !lua_isnil(L, index)) LuaValueSupport::Refuse(L, index, Name());
        return Ref(L, index);
    }
    static std::string Name() { return TYPE == LUA_TFUNCTION ? "function" : "table"; }
};

template <>
struct LuaValue<LuaFunction> : LuaTypedRefValue<LuaFunction, LUA_TFUNCTION> {};
template <>
struct LuaValue<LuaTable> : LuaTypedRefValue<LuaTable, LUA_TTABLE> {};

// The userdata that carries a C++ callback into Lua, one metatable a signature (told apart by `key`). Its mark and
// key tell it from a foreign userdata that a script has given its metatable through the debug library.
struct LuaHostFunctionSupport {
    static constexpr uint64_t MARK = 0x53544147454641ULL;

    template <class Function>
    struct Box {
        uint64_t mark;
        const void* key;
        Function function;
    };

    /// Sets the metatable of the userdata on the top of the stack, made on first use.
    static void SetMetatable(lua_State* L, const void* key, lua_CFunction call, lua_CFunction collect);
    /// The box at `index`, or null when it is not one of `key`.
    template <class Function>
    static Box<Function>* Find(lua_State* L, int index, const void* key) {
        if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Box<Function>)) return nullptr;
        auto* box = static_cast<Box<Function>*>(lua_touserdata(L, index));
        return box->mark == MARK && box->key == key ? box : nullptr;
    }
};

/// A callback. From Lua, a Lua function, whose errors throw LuaError where it is called, or a C++ callback that
/// C++ handed to Lua before. To Lua, a value that Lua calls like a function; a refused argument is a Lua error.
template <class R, class... Args>
struct LuaValue<std::function<R(Args...)>> {
    using Function = std::function<R(Args...)>;

    static void Push(lua_State* L, const Function& value) {
        if (!value) {
            lua_pushnil(L);
            return;
        }
        new (lua_newuserdata(L, sizeof(Box))) Box{LuaHostFunctionSupport::MARK, &KEY, value};
        LuaHostFunctionSupport::SetMetatable(L, &KEY, _Call, _Collect);
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TFUNCTION || IsHost(L, index); }
    /// A C++ callback from Lua, and not a Lua function.
    static bool IsHost(lua_State* L, int index) { return _Find(L, index) != nullptr; }
    static Function Get(lua_State* L, int index) {
        if (const Box* box = _Find(L, index)) return box->function;
        LuaFunction function = LuaValue<LuaFunction>::Get(L, index);
        if (!function) return {};
        return [function = std::move(function)](Args... args) -> R {
            if constexpr (std::is_void_v<R>) {
                function.Call(args...);
            } else {
                return function.template Invoke<R>(args...);
            }
        };
    }
    static std::string Name() { return "function"; }

private:
    using Box = LuaHostFunctionSupport::Box<Function>;
    static inline const char KEY = 0;

    static Box* _Find(lua_State* L, int index) { return LuaHostFunctionSupport::Find<Function>(L, index, &KEY); }
    static int _Call(lua_State* L) {
        return LuaGuard(L, [L] {
            const Box* box = _Find(L, 1);
            if (!box) throw Error("a C++ callback was forged");
            // A copy, so that the callback may drop itself.
            const Function function = box->function;
            return _Apply(L, function, std::index_sequence_for<Args...>{});
        });
    }
    template <size_t I>
    static auto _Read(lua_State* L) {
        using A = std::remove_cvref_t<std::tuple_element_t<I, std::tuple<Args...>>>;
        try {
            return LuaValue<A>::Get(L, static_cast<int>(I) + 2);
        } catch (const LuaConversionError& error) {
            throw Error("bad argument #" + std::to_string(I + 1) + " to a C++ callback (" + error.what() + ")");
        }
    }
    template <size_t... I>
    static int _Apply(lua_State* L, const Function& function, std::index_sequence<I...>) {
        [[maybe_unused]] std::tuple<std::remove_cvref_t<Args>...> args{_Read<I>(L)...};
        if constexpr (std::is_void_v<R>) {
            std::apply(function, args);
            return 0;
        } else {
            LuaValue<std::remove_cvref_t<R>>::Push(L, std::apply(function, args));
            return 1;
        }
    }
    static int _Collect(lua_State* L) {
        if (Box* box = _Find(L, 1)) {
            box->function.~Function();
            box->mark = 0;
        }
        return 0;
    }
};

/// A C++ callback that C++ handed to Lua before, as an overload may want it apart from Lua functions.
template <class Signature>
struct LuaHostCallback {
    std::function<Signature> function;
};

template <class Signature>
struct LuaValue<LuaHostCallback<Signature>> {
    using Functions = LuaValue<std::function<Signature>>;
    static void Push(lua_State* L, const LuaHostCallback<Signature>& value) { Functions::Push(L, value.function); }
    static bool Is(lua_State* L, int index) { return Functions::IsHost(L, index); }
    static LuaHostCallback<Signature> Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        return {Functions::Get(L, index)};
    }
    static std::string Name() { return "function"; }
};

/// nil is nothing.
template <class T>
struct LuaValue<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& value) {
        value ? LuaValue<T>::Push(L, *value) : lua_pushnil(L);
    }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || LuaValue<T>::Is(L, index); }
    static std::optional<T> Get(lua_State* L, int index) {
        if (lua_isnil(L, index)) return std::nullopt;
        return LuaValue<T>::Get(L, index);
    }
    static std::string Name() { return LuaValue<T>::Name() + "?"; }
};

// Tables of values. A value that does not convert is refused as the whole table.
struct LuaTableSupport {
    static int Absolute(lua_State* L, int index) {
        return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1;
    }
};

template <class T>
struct LuaValue<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
    static void Push(lua_State* L, const std::vector<T>& value) {
        lua_createtable(L, static_cast<int>(value.size()), 0);
        for (size_t i = 0; i < value.size(); ++i) {
            LuaValue<T>::Push(L, value[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static std::vector<T> Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        index = LuaTableSupport::Absolute(L, index);
        const int length = static_cast<int>(lua_objlen(L, index));
        std::vector<T> values;
        values.reserve(length);
        for (int i = 1; i <= length; ++i) {
            lua_rawgeti(L, index, i);
            if (!LuaValue<T>::Is(L, -1)) {
                lua_pop(L, 1);
                LuaValueSupport::Refuse(L, index, Name());
            }
            values.push_back(LuaValue<T>::Get(L, -1));
            lua_pop(L, 1);
        }
        return values;
    }
    static std::string Name() { return LuaValue<T>::Name() + "[]"; }
};

template <class Map>
struct LuaMapValue {
    using K = typename Map::key_type;
    using V = typename Map::mapped_type;
    static void Push(lua_State* L, const Map& value) {
        lua_createtable(L, 0, static_cast<int>(value.size()));
        for (const auto& [key, item] : value) {
            LuaValue<K>::Push(L, key);
            LuaValue<V>::Push(L, item);
            lua_rawset(L, -3);
        }
    }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE; }
    static Map Get(lua_State* L, int index) {
        if (!Is(L, index)) LuaValueSupport::Refuse(L, index, Name());
        index = LuaTableSupport::Absolute(L, index);
        Map values;
        lua_pushnil(L);
        while (lua_next(L, index)) {
            if (!LuaValue<K>::Is(L, -2) || !LuaValue<V>::Is(L, -1)) {
                lua_pop(L, 2);
                LuaValueSupport::Refuse(L, index, Name());
            }
            // Converting a number key in place would upset lua_next, so the key is read from a copy.
            lua_pushvalue(L, -2);
            K key = LuaValue<K>::Get(L, -1);
            values.insert_or_assign(std::move(key), LuaValue<V>::Get(L, -2));
            lua_pop(L, 2);
        }
        return values;
    }
    static std::string Name() { return "table<" + LuaValue<K>::Name() + ", " + LuaValue<V>::Name() + ">"; }
};

template <class K, class V>
struct LuaValue<std::map<K, V>> : LuaMapValue<std::map<K, V>> {};
template <class K, class V, class H, class E>
struct LuaValue<std::unordered_map<K, V, H, E>> : LuaMapValue<std::unordered_map<K, V, H, E>> {};

// Engine objects. A Ref keeps a dead object's handle, so the callee sees it missing; a pointer is resolved at once,
// and a dead object is an error ("the Image is missing or has been destroyed").
struct LuaObjectSupport {
    static bool Is(lua_State* L, int index, const std::type_info& type) {
        const LuaClassInfo* info = LuaClassOf(L, index);
        return info && info->IsA(type);
    }
    static ObjectHandle Get(lua_State* L, int index, const std::type_info& type, const std::string& expected) {
        if (lua_isnil(L, index)) return {};
        ObjectHandle handle;
        const LuaClassInfo* info = LuaClassOf(L, index, handle);
        if (!info || !info->IsA(type)) LuaValueSupport::Refuse(L, index, expected);
        return handle;
    }
};

template <class T>
struct LuaValue<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Push(lua_State* L, const Ref<T>& value) { LuaPushObject(L, value.Get(), typeid(T)); }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || LuaObjectSupport::Is(L, index, typeid(T)); }
    static Ref<T> Get(lua_State* L, int index) {
        // A dead object's Ref is null: missing all the same.
        const ObjectHandle handle = LuaObjectSupport::Get(L, index, typeid(T), Name());
        return Ref<T>(static_cast<T*>(handle.Resolve()));
    }
    static std::string Name() { return TypeName<T>(); }
};

template <class T>
struct LuaValue<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static void Push(lua_State* L, T* value) { LuaPushObject(L, value, typeid(T)); }
    static bool Is(lua_State* L, int index) { return lua_isnil(L, index) || LuaObjectSupport::Is(L, index, typeid(T)); }
    static T* Get(lua_State* L, int index) {
        const ObjectHandle handle = LuaObjectSupport::Get(L, index, typeid(T), Name());
        if (handle == ObjectHandle()) return nullptr;
        Object* object = handle.Resolve();
        if (!object) throw MissingObjectError(typeid(T));
        return static_cast<T*>(object);
    }
    static std::string Name() { return TypeName<T>(); }
};

}  // namespace stage
