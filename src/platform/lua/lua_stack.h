#pragma once

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace stage {

/// Where LuaJIT keeps what a C function reads of its stack: the one place where the bindings read the stack without
/// the API. Nothing of it comes from a header; all is learnt when a VM starts (LuaStack::Learn) and checked there.
///
/// What is relied on, each checked by the probes:
/// - `lua_State` holds a pointer to the running function's first argument and one past its last, as lua_gettop
///   counts them; a stack slot is 8 bytes.
/// - A slot holds a number as the double itself; every other value (nil, booleans, strings, tables, functions,
///   userdata, threads, cdata) is a NaN pattern, and a NaN number is one too. So a slot that is no NaN as a double
///   is a number of that value, and a NaN slot is left to the API.
/// - A string's and a full userdata's slot name their type in the bits above `tagShift` and their object in the bits
///   below; the object holds its 32-bit length, and its characters or payload, at fixed offsets.
struct LuaStackLayout {
    int baseAt = 0;  // byte offsets in lua_State of the pointer to the first argument and of the one past the last
    int topAt = 0;
    int tagShift = 0;
    uint64_t stringTag = 0;
    uint64_t userdataTag = 0;
    int stringCharsAt = 0;  // byte offsets from the object that a slot names
    int stringLengthAt = 0;
    int userdataPayloadAt = 0;
    int userdataLengthAt = 0;

    bool operator==(const LuaStackLayout&) const = default;
};

/// The direct reads of a C function's arguments, each the same as the API gives for the same index (a positive one,
/// within the running function's frame), or false, when the caller reads through the API instead. Until a layout has
/// been checked, or once a check failed, every read is false and the count comes from lua_gettop.
class LuaStack {
public:
    /// Finds the layout through probe calls in the VM (main thread only, as the VM starts), and checks it; true when
    /// the direct reads are on. A layout found and checked once serves every later VM of the process, which runs the
    /// same library. A failed check turns them off for the process.
    static bool Learn(lua_State* L);
    /// Finds the layout by probe calls with arguments of every type; nothing when the stack is not as described.
    static std::optional<LuaStackLayout> Find(lua_State* L);
    /// Reads arguments of every type (NaN, infinities, -0, huge and tiny numbers, strings of many lengths, userdata
    /// of many sizes) from C functions called from C, from Lua (compiled loops too), nested and in a coroutine, through
    /// `layout` and through the API, and compares. Uses `layout` from then on when all agree; reads through the API
    /// alone otherwise.
    static bool Check(lua_State* L, const LuaStackLayout& layout);
    /// Reads through the API alone from now on in this process, as when no layout could be checked.
    static void UseApiOnly();
    static bool known() { return _known; }
    static const LuaStackLayout& layout() { return _layout; }

    /// lua_gettop.
    static int Count(lua_State* L) {
        if (!_known) return lua_gettop(L);
        return static_cast<int>((_Word(L, _layout.topAt) - _Word(L, _layout.baseAt)) / SLOT);
    }
    /// The number at `index`, unless it is a NaN.
    static bool Number(lua_State* L, int index, double& number) {
        const char* slot = _Slot(L, index);
        if (!slot) return false;
        std::memcpy(&number, slot, sizeof number);
        return number == number;
    }
    /// The characters of the string at `index`: lua_tolstring's. A number is not taken.
    static bool String(lua_State* L, int index, std::string_view& text) {
        const char* object = _Object(L, index, _layout.stringTag);
        if (!object) return false;
        text = {object + _layout.stringCharsAt, _Length(object, _layout.stringLengthAt)};
        return true;
    }
    /// The payload and length of the full userdata at `index`: lua_touserdata's and lua_objlen's.
    static bool Userdata(lua_State* L, int index, const void*& payload, size_t& length) {
        const char* object = _Object(L, index, _layout.userdataTag);
        if (!object) return false;
        payload = object + _layout.userdataPayloadAt;
        length = _Length(object, _layout.userdataLengthAt);
        return true;
    }

private:
    static constexpr uintptr_t SLOT = 8;

    static uintptr_t _Word(lua_State* L, int at) {
        uintptr_t word = 0;
        std::memcpy(&word, reinterpret_cast<const char*>(L) + at, sizeof word);
        return word;
    }
    // The slot at `index`, or null past the frame, for an index that is not positive, and while no layout is known
    // (base and top are then read from the same place: a frame of no slots).
    static const char* _Slot(lua_State* L, int index) {
        const uintptr_t base = _Word(L, _layout.baseAt);
        const uintptr_t count = (_Word(L, _layout.topAt) - base) / SLOT;
        const auto at = static_cast<uintptr_t>(static_cast<unsigned>(index) - 1U);
        return at < count ? reinterpret_cast<const char*>(base + at * SLOT) : nullptr;
    }
    static const char* _Object(lua_State* L, int index, uint64_t tag) {
        const char* slot = _Slot(L, index);
        if (!slot) return nullptr;
        uint64_t bits = 0;
        std::memcpy(&bits, slot, sizeof bits);
        if (bits >> _layout.tagShift != tag) return nullptr;
        return reinterpret_cast<const char*>(static_cast<uintptr_t>(bits & ((uint64_t{1} << _layout.tagShift) - 1)));
    }
    static size_t _Length(const char* object, int at) {
        uint32_t length = 0;
        std::memcpy(&length, object + at, sizeof length);
        return length;
    }

    static inline LuaStackLayout _layout;
    static inline bool _known = false;
    static inline bool _refused = false;  // a check failed, or the API alone was asked for: not learnt again
};

}  // namespace stage
