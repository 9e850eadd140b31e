#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stage {

/// What the bindings declare of themselves, from which the reference pages and the editor annotations are written.
struct LuaParamDoc {
    std::string name;
    std::string type;          // as Lua sees it: "integer", "string", "Vector3", "UIBase", "fun", "string[]" ...
    std::string defaultValue;  // empty when the argument is required
};

struct LuaSignatureDoc {
    std::vector<LuaParamDoc> params;
    std::string result;  // empty for none
};

struct LuaMemberDoc {
    enum class Kind { Method, Function, Property, StaticProperty, Enum };
    Kind kind = Kind::Method;
    std::string name;
    std::vector<LuaSignatureDoc> overloads;               // methods and functions, in the order they are tried
    std::string type;                                     // properties
    bool writable = false;                                // properties
    std::vector<std::pair<std::string, int64_t>> values;  // enums
};

struct LuaClassDoc {
    std::string name;
    std::string base;  // empty for none
    std::vector<LuaMemberDoc> members;
};

class LuaBindingDocs {
public:
    /// The class's record, made on first use.
    LuaClassDoc& Class(const std::string& name, const std::string& base = "");
    /// The member's record in its class, made on first use.
    LuaMemberDoc& Member(const std::string& className, LuaMemberDoc::Kind kind, const std::string& name);
    const std::vector<LuaClassDoc>& classes() const { return _classes; }
    /// The class's record, or null.
    LuaClassDoc* FindClass(std::string_view name);

    /// One Markdown section a class: its base, then each member with its forms, parameters and defaults.
    void WriteReference(std::ostream& out) const;
    /// Lua declarations with `---@` annotations that an editor reads for completion and type checks; the caller
    /// writes the file's `---@meta` line.
    void WriteAnnotations(std::ostream& out) const;
    /// The `read_globals` of a checker's configuration: every class and enumeration as a global with its members as
    /// fields, the writable static properties writable.
    void WriteCheckerGlobals(std::ostream& out) const;

private:
    std::vector<LuaClassDoc> _classes;
};

}  // namespace stage
