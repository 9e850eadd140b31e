/*
 * Generates the Lua documentation into a temporary folder and checks the text that was written.
 * The fixture writes the files before a test body runs, and Read fetches them by their path below
 * that folder. One test takes lua/stage.lua as a whole: it first gathers the type names that the
 * annotations define, then goes through the lines and looks up the names they use. The other pins
 * exact fragments of five of the written files.
 */
#include "pack/docs_writer.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <sstream>

#include "platform/util/file.h"
#include "support/temp_folder.h"

namespace stage {
namespace {

using testing::HasSubstr;
using testing::Not;

class DocsWriterTest : public testing::Test {
protected:
    // The folder is a member, so it exists before this body runs. GoogleTest builds a new fixture
    // for each test, so the files are written afresh each time.
    DocsWriterTest() { pack::WriteDocs(folder.path()); }
    std::string Read(const char* file) { return ReadFile(folder.path() / file); }

    TempFolder folder;
};

// The type names inside an annotation's type: "fun(t: table, isOn: boolean)|nil" gives fun, table, boolean, nil.
std::vector<std::string> TypeNames(std::string type) {
    std::vector<std::string> names;
    // The names go together with their colons, or t and isOn in the example above would be looked
    // up as types.
    type = std::regex_replace(type, std::regex(R"([A-Za-z_][A-Za-z0-9_]*\??:)"), " ");  // parameter names
    const std::regex word(R"([A-Za-z_][A-Za-z0-9_.]*)");
    for (std::sregex_iterator at(type.begin(), type.end(), word), end; at != end; ++at) names.push_back(at->str());
    return names;
}

TEST_F(DocsWriterTest, EveryTypeThatTheAnnotationsNameIsDefinedThere) {
    const std::string annotations = Read("lua/stage.lua");
    std::set<std::string> defined = {"nil",   "any", "boolean",  "number",   "integer", "string",
                                     "table", "fun", "function", "userdata", "thread",  "self"};
    const std::regex definition(R"(---@(?:class|enum|alias) ([A-Za-z_][A-Za-z0-9_.]*))");
    // The whole text is searched before a use is checked, so a type may be defined below the line
    // that names it.
    for (std::sregex_iterator at(annotations.begin(), annotations.end(), definition), end; at != end; ++at) {
        defined.insert((*at)[1]);
    }
    const std::regex use(R"(---@(?:param [A-Za-z_.]+\??|field [A-Za-z_]+|return) (.+))");
    const std::regex overload(R"(---@overload (.+))");
    std::istringstream lines(annotations);
    int metas = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("---@meta")) ++metas;
        std::smatch match;
        std::string type;
        // On a line that matches neither pattern the type stays empty, and TypeNames then yields
        // nothing to check.
        if (std::regex_match(line, match, use) || std::regex_match(line, match, overload)) type = match[1];
        // A description may follow the type after a blank outside its brackets.
        for (size_t at = 0, depth = 0; at < type.size(); ++at) {
            // The depth is unsigned, so adding -1 wraps round to one less. Only round brackets
            // count: "table<string, number> the map" is kept at the blank after the comma and cut
            // at the next one, which leaves "table<string, number>". A type that starts with "fun"
            // is not cut at all.
            depth += type[at] == '(' ? 1 : type[at] == ')' ? -1 : 0;
            if (type[at] == ' ' && depth == 0 && !type.starts_with("fun") && at > 0 && type[at - 1] != ':' &&
                type[at - 1] != ',') {
                type.resize(at);
                break;
            }
        }
        for (const std::string& name : TypeNames(type)) EXPECT_TRUE(defined.contains(name)) << name << " in " << line;
    }
    EXPECT_EQ(metas, 1);
    EXPECT_THAT(annotations, Not(HasSubstr(" function\n"))) << "a callback without its shape";
}

TEST_F(DocsWriterTest, CodesAreNamedConstantsAndTheHostsCallsAreDescribed) {
    const std::string annotations = Read("lua/stage.lua");
    // A fragment with line breaks also pins the order: EventGameInitSucc has to follow directly on
    // EventInitStateChange.
    for (const char* expected :
         {"---@enum EventId\nEventId = {\n    EventInitStateChange = 1,\n    EventGameInitSucc = 5151,",
          "    EventNetConnected = 5002,", "---@enum UIEventType\nUIEventType = {\n    Click = 1,",
          "---@enum UIDestroyType\nUIDestroyType = {\n    Normal = 0,\n    Never = 1,\n    AfterClose = 2,",
          "    Sec2Millisecond = 4,", "    SetMask = 11,", "function LuaLog.Err(varLog) end",
          "function Client.BeginInitGame(saveKey) end",
          "---@param record UIEventHandler\nfunction UI._OnUIEvent(t, record)",
          "function UI.CloseUIAni(name, isSilent) end", "---@param callback fun(t: table, isOn: boolean)"}) {
        EXPECT_THAT(annotations, HasSubstr(expected));
    }
    EXPECT_THAT(Read("lua/sproto.core.lua"), HasSubstr("---@meta sproto.core\n"));
    EXPECT_THAT(Read("lua/pb.lua"), HasSubstr("function pb.decode(typeName, bytes) end"));
    EXPECT_THAT(
        Read("events.md"),
        HasSubstr("| 5002 | `EventNetConnected` | `NetCore::EventNetConnected` | none | the connection opened"));
    const std::string checker = Read("lua/luacheckrc");
    EXPECT_THAT(checker, HasSubstr("globals = {\"Client\", \"UI\"}"));
    EXPECT_THAT(checker, HasSubstr("LuaHelper = {fields = {isDebug = {read_only = false}, \"isEditor\""));
    EXPECT_THAT(checker, HasSubstr("LuaLog = {fields = {\"Dbg\", \"Info\", \"Warn\", \"Err\", }},"));
}

}  // namespace
}  // namespace stage
