/*
 * Keeps class records that callers fill through Class and Member, then writes them out as
 * Markdown, as annotated Lua declarations or as a checker's table of globals. Class and Member
 * find a record or append one, and the writers follow the order in which records were first made.
 * The references and pointers handed out lead into vectors, so a later Class or Member call that
 * appends can leave them dangling: finish with one record before asking for the next.
 */
#include "platform/lua/lua_docs.h"

#include <algorithm>

namespace stage {
namespace {

// With types, a signature reads `count: integer, name: string = "x"`; without them it is the bare
// list `count, name`, as a Lua function header needs it.
std::string Parameters(const LuaSignatureDoc& signature, bool withTypes) {
    std::string text;
    for (const auto& param : signature.params) {
        if (!text.empty()) text += ", ";
        text += param.name;
        if (withTypes) text += ": " + param.type;
        if (withTypes && !param.defaultValue.empty()) text += " = " + param.defaultValue;
    }
    return text;
}

// A callable's type in the annotations' own notation.
std::string FunctionType(const LuaSignatureDoc& signature, const std::string& selfType) {
    std::string text = "fun(";
    // `self` is spelled out only for methods; a plain function passes an empty selfType. A method
    // of Actor with one optional parameter gives `fun(self: Actor, count?: integer): boolean`.
    if (!selfType.empty()) text += "self: " + selfType + (signature.params.empty() ? "" : ", ");
    for (size_t i = 0; i < signature.params.size(); ++i) {
        const auto& param = signature.params[i];
        // A default only makes the parameter optional (`?:`); its value has no place in this
        // notation and is dropped.
        text += (i ? ", " : "") + param.name + (param.defaultValue.empty() ? ": " : "?: ") + param.type;
    }
    text += ")";
    if (!signature.result.empty()) text += ": " + signature.result;
    return text;
}

}  // namespace

LuaClassDoc& LuaBindingDocs::Class(const std::string& name, const std::string& base) {
    auto found = std::find_if(_classes.begin(), _classes.end(), [&](const auto& c) { return c.name == name; });
    if (found == _classes.end()) {
        _classes.push_back({name, base, {}});
        return _classes.back();
    }
    // An empty base leaves the recorded one alone, so Member, which looks the class up by name
    // only, does not erase a base given earlier.
    if (!base.empty()) found->base = base;
    return *found;
}

LuaClassDoc* LuaBindingDocs::FindClass(std::string_view name) {
    auto found = std::find_if(_classes.begin(), _classes.end(), [&](const auto& c) { return c.name == name; });
    return found == _classes.end() ? nullptr : &*found;
}

LuaMemberDoc& LuaBindingDocs::Member(const std::string& className, LuaMemberDoc::Kind kind, const std::string& name) {
    // Looking the class up also creates it, without a base, so members may be recorded before
    // their class is declared.
    auto& members = Class(className).members;
    // The kind is part of the key: a method and a property of the same name are two records.
    auto found =
        std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.kind == kind && m.name == name; });
    if (found != members.end()) return *found;
    // The new record has no overloads, type or values yet; the caller fills them through the
    // returned reference. A method or function needs at least one overload before WriteAnnotations
    // runs, which takes the first unconditionally.
    members.push_back({kind, name});
    return members.back();
}

void LuaBindingDocs::WriteReference(std::ostream& out) const {
    for (const auto& c : _classes) {
        out << "## " << c.name << "\n\n";
        if (!c.base.empty()) out << "Derives from " << c.base << ".\n\n";
        for (const auto& member : c.members) {
            using Kind = LuaMemberDoc::Kind;
            switch (member.kind) {
                case Kind::Method:
                case Kind::Function:
                    for (const auto& overload : member.overloads) {
                        // The separator shows how to call it: `Actor:move(x: number) -> boolean`
                        // for a method, `Actor.find(name: string)` for a function without a
                        // result.
                        out << "- `" << c.name << (member.kind == Kind::Method ? ":" : ".") << member.name << "("
                            << Parameters(overload, true) << ")"
                            << (overload.result.empty() ? "" : " -> " + overload.result) << "`\n";
                    }
                    break;
                case Kind::Property:
                case Kind::StaticProperty:
                    // An instance property is shown on a placeholder `object`, a static one on the
                    // class's own name.
                    out << "- `" << (member.kind == Kind::Property ? "object" : c.name) << "." << member.name << ": "
                        << member.type << "`" << (member.writable ? "" : " (read-only)") << "\n";
                    break;
                case Kind::Enum:
                    // An enum named like its class is that global itself, so it is written
                    // `Color`, not `Color.Color`.
                    out << "- `" << (member.name == c.name ? "" : c.name + ".") << member.name << "`:";
                    for (size_t i = 0; i < member.values.size(); ++i) {
                        out << (i ? ", " : " ") << member.values[i].first << " = " << member.values[i].second;
                    }
                    out << "\n";
                    break;
            }
        }
        out << "\n";
    }
}

void LuaBindingDocs::WriteAnnotations(std::ostream& out) const {
    for (const auto& c : _classes) {
        // A class whose sole member is an enum of the same name is a plain enumeration and becomes
        // one `---@enum` table, with no class declaration.
        const bool isEnum =
            c.members.size() == 1 && c.members[0].kind == LuaMemberDoc::Kind::Enum && c.members[0].name == c.name;
        if (isEnum) {
            out << "---@enum " << c.name << "\n" << c.name << " = {\n";
            for (const auto& [key, number] : c.members[0].values) out << "    " << key << " = " << number << ",\n";
            out << "}\n\n";
            continue;
        }
        out << "---@class " << c.name << (c.base.empty() ? "" : " : " + c.base) << "\n";
        // Fields belong to the `---@class` block, so they come out before the table line that ends
        // it; functions and nested enums follow in a second pass.
        for (const auto& member : c.members) {
            if (member.kind == LuaMemberDoc::Kind::Property || member.kind == LuaMemberDoc::Kind::StaticProperty) {
                out << "---@field " << member.name << " " << member.type << "\n";
            }
        }
        // The table has to exist before the assignments and functions below, which all store into
        // it.
        out << c.name << " = {}\n\n";
        for (const auto& member : c.members) {
            using Kind = LuaMemberDoc::Kind;
            if (member.kind == Kind::Enum) {
                out << c.name << "." << member.name << " = {\n";
                for (const auto& [key, number] : member.values) out << "    " << key << " = " << number << ",\n";
                out << "}\n\n";
                continue;
            }
            if (member.kind != Kind::Method && member.kind != Kind::Function) continue;
            const bool isMethod = member.kind == Kind::Method;
            // The first overload becomes the declaration itself, with its own param and return
            // lines; the others are added as `---@overload` lines, hence the loop from 1.
            const auto& first = member.overloads.front();
            for (const auto& param : first.params) {
                out << "---@param " << param.name << (param.defaultValue.empty() ? " " : "? ") << param.type << "\n";
            }
            if (!first.result.empty()) out << "---@return " << first.result << "\n";
            for (size_t i = 1; i < member.overloads.size(); ++i) {
                out << "---@overload " << FunctionType(member.overloads[i], isMethod ? c.name : "") << "\n";
            }
            // The colon form declares `self` implicitly, so the parameter list omits it, unlike
            // the overload lines above.
            out << "function " << c.name << (isMethod ? ":" : ".") << member.name << "(" << Parameters(first, false)
                << ") end\n\n";
        }
    }
}

void LuaBindingDocs::WriteCheckerGlobals(std::ostream& out) const {
    out << "read_globals = {\n";
    for (const auto& c : _classes) {
        out << "    " << c.name << " = {fields = {";
        // Names already listed for this class. Records that differ only in kind share one field,
        // and the first of them decides how it is written.
        std::vector<std::string> seen;
        for (const auto& member : c.members) {
            // The enum is the global itself, so its keys become the global's fields directly.
            if (member.kind == LuaMemberDoc::Kind::Enum && member.name == c.name) {
                for (const auto& entry : member.values) out << "\"" << entry.first << "\", ";
                continue;
            }
            if (std::find(seen.begin(), seen.end(), member.name) != seen.end()) continue;
            seen.push_back(member.name);
            // A bare string takes the read-only default of `read_globals`; only a writable static
            // property needs a keyed entry to override it.
            if (member.kind == LuaMemberDoc::Kind::StaticProperty && member.writable) {
                out << member.name << " = {read_only = false}, ";
            } else {
                out << "\"" << member.name << "\", ";
            }
        }
        out << "}},\n";
    }
    out << "}\n";
}

}  // namespace stage
