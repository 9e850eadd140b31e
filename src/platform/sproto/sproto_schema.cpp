/*
 * Turns schema text into a SprotoSchema and answers lookups on the result. Tokenize splits the
 * text into words and marks with their line numbers, then SprotoSchema::Parser reads them by
 * recursive descent, one token ahead, and fills the schema's types and protocols. References to
 * struct types are only noted during that pass and bound at the end by _Resolve, so a type may be
 * used before its definition. A syntax or lookup error throws SprotoError with a line number, and
 * the half-built schema is dropped.
 */
#include "platform/sproto/sproto_schema.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/util/format.h"

namespace stage {
namespace {

// The line is kept for error messages, as the position in the text is lost once it is split.
struct Token {
    std::string text;
    int line;
};

// A '#' comment ends before its newline, which the next round then counts. The text ".Item{id
// 0:integer}" gives the tokens . Item { id 0 : integer } and no token is ever empty, so _Peek can
// use an empty string for the end.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1;
    for (size_t at = 0; at < text.size();) {
        const char letter = text[at];
        if (letter == '\n') {
            ++line;
            ++at;
        } else if (std::isspace(static_cast<unsigned char>(letter))) {
            ++at;
        } else if (letter == '#') {
            while (at < text.size() && text[at] != '\n') ++at;
        } else if (std::string_view("{}:*().").find(letter) != std::string_view::npos) {
            // A dot opens a type only at the start of a word: "Item.Tag" names a nested type.
            tokens.push_back({std::string(1, letter), line});
            ++at;
        } else {
            // The first letter has failed each test above, so the loop takes at least one
            // character and the outer loop cannot stall.
            const size_t start = at;
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) &&
                   std::string_view("{}:*()#").find(text[at]) == std::string_view::npos) {
                ++at;
            }
            tokens.push_back({std::string(text.substr(start, at - start)), line});
        }
    }
    return tokens;
}

// A dot is refused, so a defined name is a single part and the dots in a full name come only from
// joining scopes.
bool IsName(std::string_view word) {
    if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// The length limit comes before std::stoi, which throws on a number too large for int. So 65535
// passes, 65536 fails the range test and 000001 fails for its length.
std::optional<int> TagOf(std::string_view word) {
    if (word.empty() || word.size() > 5 || !std::all_of(word.begin(), word.end(), ::isdigit)) return std::nullopt;
    const int tag = std::stoi(std::string(word));
    if (tag > 0xffff) return std::nullopt;
    return tag;
}

}  // namespace

// Members is a plain list, so of two members with the same name the first is returned. The pointer
// refers into this value and may dangle once the list changes.
const SprotoValue* SprotoValue::Find(std::string_view name) const {
    const auto* members = std::get_if<Members>(&value);
    if (!members) return nullptr;
    for (const auto& [key, member] : *members) {
        if (key == name) return &member;
    }
    return nullptr;
}

// A linear scan, so it also works during parsing, before _Body has sorted the fields by tag.
const SprotoField* SprotoType::FindField(std::string_view name) const {
    for (const auto& field : _fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

class SprotoSchema::Parser {
public:
    Parser(SprotoSchema& schema, std::string_view text) : _schema(schema), _tokens(Tokenize(text)) {}

    // At the top level a dot opens a type and any other token is taken as a protocol's name, so a
    // stray mark fails in _Name. A text without tokens gives an empty schema.
    void Run() {
        while (_at < _tokens.size()) {
            if (_Peek() == ".") {
                _Take();
                _Type("");
            } else {
                _Protocol();
            }
        }
        _Resolve();
    }

private:
    // A type named before it may be defined: resolved once the whole text is read.
    struct PendingField {
        // The field is noted by name because the owner's field vector still grows and is then
        // sorted, which would spoil a pointer to the element. The owner itself stays in place,
        // being held by a unique_ptr.
        SprotoType* owner;
        std::string field, typeName, scope;
        int line;
    };
    struct PendingPart {
        // An index rather than a pointer, since _protocols may reallocate as later protocols are
        // added.
        size_t protocol;
        bool isRequest;
        std::string typeName;
        int line;
    };

    [[noreturn]] void _Fail(int line, std::string_view what) const {
        throw SprotoError(Format("schema line {0}: {1}", line, what));
    }
    // At the end of the text the last token's line stands in, so an error there still names a
    // line.
    int _Line() const {
        if (_at < _tokens.size()) return _tokens[_at].line;
        return _tokens.empty() ? 1 : _tokens.back().line;
    }
    // The empty string at the end equals no mark, so a loop that waits for a closing brace must
    // test for the end itself or reach _Take, which throws.
    std::string_view _Peek() const { return _at < _tokens.size() ? std::string_view(_tokens[_at].text) : ""; }
    std::string _Take() {
        if (_at >= _tokens.size()) _Fail(_Line(), "the text ends too soon");
        return _tokens[_at++].text;
    }
    void _Expect(std::string_view what) {
        // Read before _Take moves on; afterwards _Line would name the token that follows the wrong
        // one.
        const int line = _Line();
        if (const auto found = _Take(); found != what) {
            _Fail(line, Format("expected \"{0}\", found \"{1}\"", what, found));
        }
    }
    std::string _Name(std::string_view of) {
        const int line = _Line();
        auto name = _Take();
        if (!IsName(name)) _Fail(line, Format("\"{0}\" is no valid {1} name", name, of));
        return name;
    }
    int _Tag() {
        const int line = _Line();
        const auto text = _Take();
        const auto tag = TagOf(text);
        if (!tag) _Fail(line, Format("\"{0}\" is no valid tag", text));
        return *tag;
    }

    // All full names share one table, so the inline request of a protocol bag clashes with a type
    // request nested in a type bag: both are bag.request. The raw pointers stay valid while _types
    // grows, because only the unique_ptrs move.
    SprotoType* _NewType(const std::string& fullName, int line) {
        if (_typesByName.contains(fullName)) _Fail(line, Format("the type {0} is defined twice", fullName));
        auto& type = _schema._types.emplace_back(std::make_unique<SprotoType>());
        type->_name = fullName;
        _typesByName[fullName] = type.get();
        return type.get();
    }

    // After the opening dot: Name { fields and nested types }.
    void _Type(const std::string& scope) {
        const int line = _Line();
        const auto name = _Name("type");
        // A type Sub inside Item is registered as Item.Sub, and that full name becomes the scope
        // for whatever its own body nests.
        const auto fullName = scope.empty() ? name : scope + "." + name;
        _Body(_NewType(fullName, line), fullName);
    }

    void _Body(SprotoType* type, const std::string& scope) {
        _Expect("{");
        while (_Peek() != "}") {
            // Without this test a missing brace would be reported by _Name as an early end,
            // without the type's name.
            if (_at >= _tokens.size()) _Fail(_Line(), Format("the type {0} is not closed", scope));
            if (_Peek() == ".") {
                _Take();
                _Type(scope);
            } else {
                _Field(type, scope);
            }
        }
        // Taken at the closing brace, as a tag clash is only looked for once the whole body is
        // read.
        const int line = _Line();
        _Take();
        auto& fields = type->_fields;
        // The schema may list fields in any order, but SprotoWriter refuses tags that do not
        // ascend. Sorting also puts equal tags side by side for the check below.
        std::sort(fields.begin(), fields.end(), [](auto& a, auto& b) { return a.tag < b.tag; });
        for (size_t i = 1; i < fields.size(); ++i) {
            if (fields[i].tag == fields[i - 1].tag) {
                _Fail(line, Format("the type {0} uses tag {1} twice", scope, fields[i].tag));
            }
        }
    }

    void _Field(SprotoType* type, const std::string& scope) {
        const int line = _Line();
        SprotoField field;
        field.name = _Name("field");
        if (type->FindField(field.name)) _Fail(line, Format("the type {0} has two fields {1}", scope, field.name));
        field.tag = _Tag();
        _Expect(":");
        if (_Peek() == "*") {
            _Take();
            field.isArray = true;
        }
        const auto typeName = _Take();
        // Parentheses hold a precision after integer and a key after any other type: integer(2)
        // sets decimals to 2, *Item(id) sets key to id. Whether Item has such a field is checked
        // in _Resolve, as Item may not be defined yet.
        if (_Peek() == "(") {
            _Take();
            const auto inner = _Take();
            _Expect(")");
            if (typeName == "integer") {
                const auto decimals = TagOf(inner);
                if (!decimals || *decimals > 18) _Fail(line, Format("\"{0}\" is no valid precision", inner));
                field.decimals = *decimals;
            } else {
                if (!field.isArray) _Fail(line, Format("the field {0} has a key but is no array", field.name));
                field.key = inner;
            }
        }
        static const std::map<std::string_view, SprotoField::Kind> BUILT_IN = {{"integer", SprotoField::Kind::Integer},
                                                                               {"double", SprotoField::Kind::Double},
                                                                               {"boolean", SprotoField::Kind::Boolean},
                                                                               {"string", SprotoField::Kind::String},
                                                                               {"binary", SprotoField::Kind::Binary}};
        // Built-in names are tested first, so they win over a defined type of the same name. A
        // field *string(id) gets past the array test above and fails here.
        if (const auto builtIn = BUILT_IN.find(typeName); builtIn != BUILT_IN.end()) {
            field.kind = builtIn->second;
            if (!field.key.empty()) _Fail(line, Format("the field {0} of a built-in type has a key", field.name));
        } else {
            field.kind = SprotoField::Kind::Struct;
            // The scope is the full name of the enclosing type, so the later lookup starts with
            // the types nested in it.
            _fields.push_back({type, field.name, typeName, scope, line});
        }
        type->_fields.push_back(std::move(field));
    }

    void _Protocol() {
        const int line = _Line();
        SprotoProtocol protocol;
        protocol.name = _Name("protocol");
        protocol.tag = _Tag();
        // Names and tags must both be unique, since FindProtocol returns the first match for
        // either.
        for (const auto& other : _schema._protocols) {
            if (other.name == protocol.name) _Fail(line, Format("the protocol {0} is defined twice", protocol.name));
            if (other.tag == protocol.tag) {
                _Fail(line,
                      Format("the protocols {0} and {1} share the tag {2}", other.name, protocol.name, protocol.tag));
            }
        }
        _Expect("{");
        bool given[2] = {false, false};
        while (_Peek() != "}") {
            const int partLine = _Line();
            const auto part = _Take();
            if (part != "request" && part != "response") {
                _Fail(partLine, Format("expected request or response, found \"{0}\"", part));
            }
            const bool isRequest = part == "request";
            // Sets the mark and returns its old state, so a second part of the same kind fails.
            // Either part may be left out, and its pointer then stays null.
            if (std::exchange(given[isRequest], true)) {
                _Fail(partLine, Format("the protocol {0} has two {1}s", protocol.name, part));
            }
            if (_Peek() == "{") {
                const auto fullName = protocol.name + "." + part;
                auto* type = _NewType(fullName, partLine);
                _Body(type, fullName);
                (isRequest ? protocol.request : protocol.response) = type;
            } else {
                // The protocol is appended only after its closing brace, so the current size is
                // the index it will get.
                _parts.push_back({_schema._protocols.size(), isRequest, _Take(), partLine});
            }
        }
        _Take();
        _schema._protocols.push_back(std::move(protocol));
    }

    // Searches from the innermost scope outwards: Tag used in Item.Sub is tried as Item.Sub.Tag,
    // then Item.Tag, then Tag, and the nearest one wins. The empty scope is the last try before
    // the error.
    const SprotoType* _Lookup(const std::string& name, std::string scope, int line) const {
        for (;;) {
            const auto candidate = scope.empty() ? name : scope + "." + name;
            if (const auto found = _typesByName.find(candidate); found != _typesByName.end()) return found->second;
            if (scope.empty()) break;
            const auto dot = scope.find_last_of('.');
            scope = dot == std::string::npos ? "" : scope.substr(0, dot);
        }
        _Fail(line, Format("no type is named {0}", name));
    }

    void _Resolve() {
        for (const auto& pending : _fields) {
            // The cast is sound because _NewType created the owner as a non-const object;
            // FindField merely returns a const view of it.
            auto& field = const_cast<SprotoField&>(*pending.owner->FindField(pending.field));
            field.type = _Lookup(pending.typeName, pending.scope, pending.line);
            if (field.key.empty()) continue;
            // The key's kind was set while its type was parsed, so this check does not depend on
            // the order in which pending fields are resolved.
            const auto* key = field.type->FindField(field.key);
            if (!key || key->isArray ||
                (key->kind != SprotoField::Kind::Integer && key->kind != SprotoField::Kind::String)) {
                _Fail(pending.line, Format("the map {0} needs an integer or string field {1} in {2}", field.name,
                                           field.key, field.type->name()));
            }
        }
        // The scope is empty here, so a part must give the full name: a type nested in Item is
        // found as Item.Sub, not as Sub.
        for (const auto& part : _parts) {
            auto& protocol = _schema._protocols[part.protocol];
            (part.isRequest ? protocol.request : protocol.response) = _Lookup(part.typeName, "", part.line);
        }
    }

    SprotoSchema& _schema;
    std::vector<Token> _tokens;
    size_t _at = 0;
    std::map<std::string, SprotoType*, std::less<>> _typesByName;
    std::vector<PendingField> _fields;
    std::vector<PendingPart> _parts;
};

// The caller gets the schema as const, so the SprotoType pointers handed out by lookups stay valid
// for as long as the shared_ptr is held.
std::shared_ptr<const SprotoSchema> SprotoSchema::Parse(std::string_view text) {
    auto schema = std::make_shared<SprotoSchema>();
    Parser(*schema, text).Run();
    return schema;
}

const SprotoType* SprotoSchema::FindType(std::string_view name) const {
    for (const auto& type : _types) {
        if (type->name() == name) return type.get();
    }
    return nullptr;
}

const SprotoProtocol* SprotoSchema::FindProtocol(std::string_view name) const {
    for (const auto& protocol : _protocols) {
        if (protocol.name == name) return &protocol;
    }
    return nullptr;
}

// Returns null for an unknown tag. At most one protocol can match, as the parser rejects shared
// tags.
const SprotoProtocol* SprotoSchema::FindProtocol(int tag) const {
    for (const auto& protocol : _protocols) {
        if (protocol.tag == tag) return &protocol;
    }
    return nullptr;
}

}  // namespace stage
