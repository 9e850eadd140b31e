/*
 * Finds out by experiment where a lua_State keeps the base and top of its stack and how a slot
 * encodes strings and userdata, so that values can be read without API calls. Learn runs Find,
 * which narrows down candidate offsets and derives a layout, and then Check, which compares direct
 * reads with the API's answers. Both work by calling Probe from C and Lua with known arguments; it
 * reaches the current run through the file's `probing` pointer. Any failure drops the layout and
 * leaves the API as the only way, and Learn does not try again.
 */
#include "platform/lua/lua_stack.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/lua/lua_state.h"

namespace stage {
namespace {

constexpr int WINDOW = 128;  // how much of a lua_State the search reads at most
// Bytes a stack slot takes: the value at index 3 lies 16 bytes above the base.
constexpr uintptr_t SLOT = 8;

uintptr_t Word(lua_State* L, int at) {
    uintptr_t word = 0;
    std::memcpy(&word, reinterpret_cast<const char*>(L) + at, sizeof word);
    return word;
}

uint64_t Bits(const void* where) {
    uint64_t bits = 0;
    std::memcpy(&bits, where, sizeof bits);
    return bits;
}

// Comparing bits rather than values tells 0.0 from -0.0, which `==` would not.
uint64_t BitsOf(double number) {
    return Bits(&number);
}

uint32_t Length(uintptr_t object, int at) {
    uint32_t length = 0;
    std::memcpy(&length, reinterpret_cast<const char*>(object + static_cast<uintptr_t>(at)), sizeof length);
    return length;
}

// What the probe calls do, by the stage of the search or of the check.
struct Probing {
    enum class Mode { Filter, Learn, Check } mode = Mode::Filter;
    std::vector<std::pair<int, int>> candidates;  // (baseAt, topAt) that every frame so far agrees with
    std::optional<LuaStackLayout> found;
    bool deref = false;  // whether the check reads the slots yet: only once the count has agreed in several frames
    // Set but never cleared during a run, so one disagreement in any frame is enough to refuse the
    // layout.
    bool failed = false;
};
// A C function called by Lua gets only the state, so Probe finds its run here. It must be set
// while probes run; Find and Check put the previous value back afterwards.
Probing* probing = nullptr;

// A frame's count rules out the pairs of words whose distance is not that many slots.
void Filter(lua_State* L, Probing& probe) {
    const auto count = static_cast<uintptr_t>(lua_gettop(L));
    // With 4 arguments, top and base must be 32 bytes apart. The subtraction is unsigned, so a
    // pair taken in the wrong order wraps to a huge distance and drops out as well.
    std::erase_if(probe.candidates, [&](const std::pair<int, int>& pair) {
        return Word(L, pair.second) - Word(L, pair.first) != count * SLOT;
    });
}

// The offset from every object in `objects` to what `pointers` gives for it, when it is the same for all and small.
std::optional<int> CommonOffset(const std::vector<std::pair<uintptr_t, uintptr_t>>& objects, int most) {
    std::optional<int> offset;
    for (const auto& [object, pointer] : objects) {
        // The order test comes first, as the subtraction would wrap for a pointer below its
        // object.
        if (pointer < object || pointer - object > static_cast<uintptr_t>(most)) return std::nullopt;
        const int at = static_cast<int>(pointer - object);
        if (offset && *offset != at) return std::nullopt;
        offset = at;
    }
    return offset;
}

// The one offset below `end` where every object holds its length as 32 bits.
std::optional<int> LengthOffset(const std::vector<std::pair<uintptr_t, size_t>>& lengths, int end) {
    std::optional<int> found;
    // The whole 32-bit field must end by `end`: for 16, the offsets tried are 0, 4, 8 and 12.
    for (int at = 0; at + 4 <= end; at += 4) {
        const bool all = std::all_of(lengths.begin(), lengths.end(),
                                     [at](const auto& each) { return Length(each.first, at) == each.second; });
        if (!all) continue;
        // Two matching offsets leave it open which one is the length, so neither is taken.
        if (found) return std::nullopt;
        found = at;
    }
    return found;
}

// Learns the tags and objects from a frame of every type, with base and top found.
std::optional<LuaStackLayout> LearnFrom(lua_State* L, const std::pair<int, int>& frame) {
    LuaStackLayout layout;
    layout.baseAt = frame.first;
    layout.topAt = frame.second;
    const uintptr_t base = Word(L, layout.baseAt);
    const int count = lua_gettop(L);
    const auto slot = [&](int index) { return Bits(reinterpret_cast<const void*>(base + (index - 1) * SLOT)); };
    // Every slot must be a plain double or a NaN pattern: a number has exactly the bits the API
    // returns, and anything else, read as a double, is a NaN. If one slot differs, values are
    // encoded in some other way and the search ends.
    for (int index = 1; index <= count; ++index) {
        double read = 0;
        std::memcpy(&read, reinterpret_cast<const void*>(base + (index - 1) * SLOT), sizeof read);
        const bool number = lua_type(L, index) == LUA_TNUMBER && !std::isnan(lua_tonumber(L, index));
        if (number ? slot(index) != BitsOf(lua_tonumber(L, index)) : !std::isnan(read)) return std::nullopt;
    }
    // Two ways of splitting a slot are tried: 17 bits of tag over a 47-bit address, or 32 bits of
    // each. The first that passes all the tests below is returned.
    for (const int shift : {47, 32}) {
        const uint64_t mask = (uint64_t{1} << shift) - 1;
        std::optional<uint64_t> stringTag, userdataTag;
        std::vector<uint64_t> otherTags;
        std::vector<std::pair<uintptr_t, uintptr_t>> strings, userdata;  // object, characters or payload
        std::vector<std::pair<uintptr_t, size_t>> stringLengths, userdataLengths;
        bool agree = true;
        for (int index = 1; index <= count && agree; ++index) {
            const int type = lua_type(L, index);
            const uint64_t bits = slot(index);
            const uint64_t tag = bits >> shift;
            const uintptr_t object = static_cast<uintptr_t>(bits & mask);
            if (type == LUA_TSTRING || type == LUA_TUSERDATA) {
                auto& kept = type == LUA_TSTRING ? stringTag : userdataTag;
                // All strings must share one tag, and so must all full userdata; the loop stops at
                // the first that differs.
                agree = !kept || *kept == tag;
                kept = tag;
                size_t length = 0;
                if (type == LUA_TSTRING) {
                    strings.emplace_back(object, reinterpret_cast<uintptr_t>(lua_tolstring(L, index, &length)));
                    stringLengths.emplace_back(object, length);
                } else {
                    userdata.emplace_back(object, reinterpret_cast<uintptr_t>(lua_touserdata(L, index)));
                    userdataLengths.emplace_back(object, lua_objlen(L, index));
                }
            } else if (type != LUA_TNUMBER) {
                // Light userdata has a type of its own in the API and lands here, with nil,
                // booleans, tables and the rest.
                otherTags.push_back(tag);
            }
        }
        if (!agree || !stringTag || !userdataTag || *stringTag == *userdataTag) continue;
        // A direct read goes by the tag alone, so a tag shared with any other type would let a
        // wrong value be followed as a string or userdata.
        if (std::find(otherTags.begin(), otherTags.end(), *stringTag) != otherTags.end() ||
            std::find(otherTags.begin(), otherTags.end(), *userdataTag) != otherTags.end()) {
            continue;
        }
        // Only once every object lies just before what the API gives for it is any of it read.
        const auto charsAt = CommonOffset(strings, 64);
        const auto payloadAt = CommonOffset(userdata, 64);
        if (!charsAt || !payloadAt) continue;
        // Lengths are sought only in the bytes between an object's start and its characters or
        // payload.
        const auto stringLengthAt = LengthOffset(stringLengths, *charsAt);
        const auto userdataLengthAt = LengthOffset(userdataLengths, *payloadAt);
        if (!stringLengthAt || !userdataLengthAt) continue;
        layout.tagShift = shift;
        layout.stringTag = *stringTag;
        layout.userdataTag = *userdataTag;
        layout.stringCharsAt = *charsAt;
        layout.stringLengthAt = *stringLengthAt;
        layout.userdataPayloadAt = *payloadAt;
        layout.userdataLengthAt = *userdataLengthAt;
        return layout;
    }
    return std::nullopt;
}

// Whether the direct reads of the value at `index` give what the API gives. A slot is dereferenced only where what
// the layout makes of it has been found to point where the API does.
bool Agrees(lua_State* L, int index, int count) {
    const LuaStackLayout& layout = LuaStack::layout();
    const int type = lua_type(L, index);
    double number = 0;
    std::string_view text;
    const void* data = nullptr;
    size_t size = 0;
    // Negative, pseudo and out-of-range indices must be declined by the direct reads, so that
    // callers such as LuaBoxAt turn to the API for them.
    if (index < 1 || index > count) {
        return !LuaStack::Number(L, index, number) && !LuaStack::String(L, index, text) &&
               !LuaStack::Userdata(L, index, data, size);
    }

    const bool isNumber = LuaStack::Number(L, index, number);
    // A NaN must be declined too: in a slot, other types also read as NaN, so the API has to tell
    // them apart.
    if (type == LUA_TNUMBER && !std::isnan(lua_tonumber(L, index))) {
        if (!isNumber || BitsOf(number) != BitsOf(lua_tonumber(L, index))) return false;
    } else if (isNumber) {
        return false;
    }

    const char* chars = nullptr;
    size_t length = 0;
    const void* payload = nullptr;
    if (type == LUA_TSTRING) chars = lua_tolstring(L, index, &length);
    if (type == LUA_TUSERDATA) {
        payload = lua_touserdata(L, index);
        length = lua_objlen(L, index);
    }
    {
        // Tags and addresses are compared before String and Userdata run below, since those follow
        // the address they compute. The tag must match exactly when the type does, in both
        // directions.
        const uint64_t bits = Bits(reinterpret_cast<const void*>(Word(L, layout.baseAt) + (index - 1) * SLOT));
        const uint64_t tag = bits >> layout.tagShift;
        const uintptr_t object = static_cast<uintptr_t>(bits & ((uint64_t{1} << layout.tagShift) - 1));
        const auto at = [object](int offset) { return object + static_cast<uintptr_t>(offset); };
        if ((tag == layout.stringTag) != (type == LUA_TSTRING)) return false;
        if ((tag == layout.userdataTag) != (type == LUA_TUSERDATA)) return false;
        if (chars && at(layout.stringCharsAt) != reinterpret_cast<uintptr_t>(chars)) return false;
        if (payload && at(layout.userdataPayloadAt) != reinterpret_cast<uintptr_t>(payload)) return false;
    }

    const bool isString = LuaStack::String(L, index, text);
    if (isString != (chars != nullptr)) return false;
    // The view must be the very characters the API points to, not an equal copy, and of the same
    // length.
    if (isString && (text.data() != chars || text.size() != length)) return false;

    const bool isUserdata = LuaStack::Userdata(L, index, data, size);
    if (isUserdata != (payload != nullptr)) return false;
    return !isUserdata || (data == payload && size == length);
}

void CheckFrame(lua_State* L, Probing& probe) {
    const int count = lua_gettop(L);
    // The count checks base and top without reading a slot; if it is wrong, the slots are not
    // looked at.
    if (LuaStack::Count(L) != count) probe.failed = true;
    if (!probe.deref || probe.failed) return;
    // With 4 values this covers -3 to 7: three negative indices, the four values and three past
    // the top. Zero is not a valid index.
    for (int index = -std::min(count, 3); index <= count + 3; ++index) {
        if (index == 0) continue;
        if (!Agrees(L, index, count)) probe.failed = true;
    }
    // Pseudo-indices lie outside the stack, so Agrees expects the direct reads to decline each of
    // them.
    for (const int index : {LUA_REGISTRYINDEX, LUA_GLOBALSINDEX, LUA_ENVIRONINDEX, lua_upvalueindex(1)}) {
        if (!Agrees(L, index, count)) probe.failed = true;
    }
}

int Probe(lua_State* L) {
    Probing& probe = *probing;
    switch (probe.mode) {
        case Probing::Mode::Filter:
            Filter(L, probe);
            break;
        case Probing::Mode::Learn:
            Filter(L, probe);
            // The frame of all types narrows the pairs once more, and learning goes on only if
            // exactly one is left. Otherwise `found` stays empty.
            if (probe.candidates.size() == 1) probe.found = LearnFrom(L, probe.candidates.front());
            break;
        case Probing::Mode::Check:
            CheckFrame(L, probe);
            break;
    }
    return 0;
}

// Pushes values of every type and returns how many.
int PushValues(lua_State* L) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NOT = std::numeric_limits<double>::quiet_NaN();
    // Chosen for their bit patterns: both zeros, the edges of 32-bit integers, 2^53, the largest
    // and smallest magnitudes, infinities and NaNs of either sign. Each must come through unharmed
    // by the tag test.
    static const double NUMBERS[] = {0.0,
                                     -0.0,
                                     1,
                                     -1,
                                     0.5,
                                     -2.5,
                                     2147483647.0,
                                     -2147483648.0,
                                     2147483648.0,
                                     4294967296.0,
                                     9007199254740992.0,
                                     1e300,
                                     -1e300,
                                     1e-300,
                                     std::numeric_limits<double>::max(),
                                     -std::numeric_limits<double>::max(),
                                     std::numeric_limits<double>::min(),
                                     std::numeric_limits<double>::denorm_min(),
                                     -std::numeric_limits<double>::denorm_min(),
                                     INF,
                                     -INF,
                                     NOT,
                                     -NOT};
    // Lengths from empty to 65537, which no longer fits in 16 bits. Their variety keeps some other
    // header field from passing for the length.
    static const int SIZES[] = {0, 1, 7, 8, 24, 31, 100, 1000, 65537};
    const int top = lua_gettop(L);
    // At most 52 values are pushed below, so 80 slots leave some room.
    lua_checkstack(L, 80);
    lua_pushnil(L);
    lua_pushboolean(L, 0);
    lua_pushboolean(L, 1);
    for (const double number : NUMBERS) lua_pushnumber(L, number);
    // Light userdata, one of them null, must not be taken for the full userdata pushed below.
    lua_pushlightuserdata(L, &probing);
    lua_pushlightuserdata(L, nullptr);
    for (const int size : SIZES) {
        const std::string text(static_cast<size_t>(size), 'x');
        lua_pushlstring(L, text.data(), text.size());
        std::memset(lua_newuserdata(L, static_cast<size_t>(size)), 0, static_cast<size_t>(size));
    }
    // The zero in the middle shows whether the length comes from the object rather than from a
    // terminator.
    lua_pushlstring(L, "a\0b", 3);
    lua_newtable(L);
    lua_pushcfunction(L, Probe);
    lua_pushthread(L);
    if (const int int64Type = LuaVm::Of(L).int64Type; int64Type != LUA_NOREF)
        lua_rawgeti(L, LUA_REGISTRYINDEX, int64Type);
    // A failed load leaves an error message instead of a function; it is popped so that the count
    // covers only the intended values.
    if (luaL_loadstring(L, "return 1") != 0) lua_pop(L, 1);  // a Lua function
    return lua_gettop(L) - top;
}

// From Lua: a loop that the compiler takes, and calls nested in Lua functions.
constexpr const char* FROM_LUA = R"(
local probe, text, box, t = ...
local function deep(n, ...)
    if n == 0 then probe(...) return 0 end
    local r = deep(n - 1, ...)
    return r + 1
end
for i = 1, 70 do probe(i, text, box, 0 / 0, -0.0) end
for n = 1, 4 do deep(n, n, text, box, t, 1e308) end
)";

// Runs the probe with a few counts of arguments (numbers only), then with values of every type, from C in the main
// state and in a coroutine, and from Lua: nested, and in a loop that the compiler takes. false when a call failed.
bool RunProbes(lua_State* L, Probing& probe, bool everyType) {
    const int top = lua_gettop(L);
    lua_checkstack(L, 100);
    bool ran = true;
    // The new coroutine stays on L's stack during the loop, which keeps it from being collected.
    for (lua_State* state : {L, lua_newthread(L)}) {
        lua_checkstack(state, 100);
        // Distances of 8, 32, 72 and 240 bytes: two unrelated words may match one of them by
        // chance, but hardly all four.
        for (const int count : {1, 4, 9, 30}) {
            lua_pushcfunction(state, Probe);
            for (int i = 0; i < count; ++i) lua_pushnumber(state, i);
            // The call stands before `&& ran`, so the remaining probes still run after a failure.
            ran = lua_pcall(state, count, 0, 0) == 0 && ran;
        }
        if (!everyType) continue;
        // By now four frames of this state have passed the count test, so slots may be read. It
        // stays on for the coroutine, whose number frames are then checked value by value.
        probe.deref = true;
        lua_pushcfunction(state, Probe);
        // PushValues is evaluated before the call, so its values land above Probe, and the count
        // it returns is the number of arguments.
        ran = lua_pcall(state, PushValues(state), 0, 0) == 0 && ran;
        // The Lua script runs in the main state only.
        if (state != L) continue;
        if (luaL_loadstring(state, FROM_LUA) != 0) return false;
        lua_pushcfunction(state, Probe);
        lua_pushliteral(state, "text");
        lua_newuserdata(state, 24);
        lua_newtable(state);
        ran = lua_pcall(state, 4, 0, 0) == 0 && ran;
    }
    // Also clears the coroutine and any error messages left by failed calls.
    lua_settop(L, top);
    return ran;
}

// The size of a coroutine's lua_State, seen by its allocation.
struct Recorder {
    lua_Alloc allocate;
    void* state;
    std::vector<std::pair<void*, size_t>> blocks;
};

void* Record(void* recorder, void* block, size_t oldSize, size_t size) {
    auto& record = *static_cast<Recorder*>(recorder);
    void* made = record.allocate(record.state, block, oldSize, size);
    // A null `block` means a new allocation; resizes and frees are passed on without being
    // recorded.
    if (made && !block) record.blocks.emplace_back(made, size);
    return made;
}

size_t StateSize(lua_State* L) {
    Recorder recorder{};
    recorder.allocate = lua_getallocf(L, &recorder.state);
    lua_setallocf(L, Record, &recorder);
    lua_State* thread = lua_newthread(L);
    // The original allocator must be back before this function returns, as Record writes into a
    // local. Recorded blocks came from that same allocator, so it can free them later.
    lua_setallocf(L, recorder.allocate, recorder.state);
    lua_pop(L, 1);
    for (const auto& [block, size] : recorder.blocks) {
        // The size counts only if the block starts at the state itself. Otherwise the result is 0,
        // which gives Find an empty window and no candidates.
        if (block == thread) return size;
    }
    return 0;
}

}  // namespace

std::optional<LuaStackLayout> LuaStack::Find(lua_State* L) {
    // Keeps the search within the state's own memory, in whole words: a size of 100 gives 96, so
    // 12 offsets and 132 ordered pairs.
    const int window = static_cast<int>(std::min<size_t>(StateSize(L), WINDOW)) / 8 * 8;
    Probing probe;
    for (int base = 0; base + 8 <= window; base += 8) {
        for (int top = 0; top + 8 <= window; top += 8) {
            if (base != top) probe.candidates.emplace_back(base, top);
        }
    }
    Probing* outer = std::exchange(probing, &probe);
    const bool ran = RunProbes(L, probe, false);
    probe.mode = Probing::Mode::Learn;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, Probe);
    // The learning frame runs only if every filtering call succeeded; even then `found` may be
    // empty.
    const bool learnt = ran && lua_pcall(L, PushValues(L), 0, 0) == 0;
    lua_settop(L, top);
    probing = outer;
    return learnt ? probe.found : std::nullopt;
}

bool LuaStack::Check(lua_State* L, const LuaStackLayout& layout) {
    const auto within = [](int at, int end) { return at >= 0 && at <= end; };
    // Bounds the offsets before any direct read uses them. Base and top must be distinct aligned
    // words within the window, and each length must end before the data it describes: with
    // characters at 16, it may start at 12 at the latest.
    const bool plausible = within(layout.baseAt, WINDOW - 8) && within(layout.topAt, WINDOW - 8) &&
                           layout.baseAt % 8 == 0 && layout.topAt % 8 == 0 && layout.baseAt != layout.topAt &&
                           layout.tagShift >= 32 && layout.tagShift <= 56 && within(layout.stringCharsAt, 64) &&
                           within(layout.userdataPayloadAt, 64) &&
                           within(layout.stringLengthAt, layout.stringCharsAt - 4) &&
                           within(layout.userdataLengthAt, layout.userdataPayloadAt - 4);
    if (!plausible) {
        UseApiOnly();
        return false;
    }
    // The layout goes into force before it is proven, because the probes exercise the real direct
    // reads, which take it from here. A failure below withdraws it.
    _layout = layout;
    _known = true;
    Probing probe;
    probe.mode = Probing::Mode::Check;
    Probing* outer = std::exchange(probing, &probe);
    const bool ran = RunProbes(L, probe, true);
    probing = outer;
    if (!ran || probe.failed) {
        UseApiOnly();
        return false;
    }
    return true;
}

void LuaStack::UseApiOnly() {
    _layout = {};
    _known = false;
    // Makes the refusal last: from here on, Learn returns false without probing.
    _refused = true;
}

bool LuaStack::Learn(lua_State* L) {
    // Both outcomes are remembered, so the probes run at most once through Learn; a refusal takes
    // precedence over a known layout.
    if (_refused) return false;
    if (_known) return true;
    const std::optional<LuaStackLayout> layout = Find(L);
    if (layout && Check(L, *layout)) return true;
    UseApiOnly();
    return false;
}

}  // namespace stage
