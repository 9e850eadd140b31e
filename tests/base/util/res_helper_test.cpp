/*
 * Checks how a folder, name and suffix become the packaged name of a text asset, and that the text
 * then loads in readable form. The logical path is hashed with MD5 and wrapped as
 * BinFile/digest.bytes. The first test reads that name through the relocate hook; the second loads
 * real entries from the package mounted in SetUp.
 */
#include "base/util/res_helper.h"

#include <gmock/gmock.h>

#include "../../core/res/res_test_fixture.h"
#include "platform/util/md5.h"

namespace stage {
namespace {

using testing::Optional;

class ResHelperTest : public ResTest {
protected:
    void SetUp() override {
        maker.Add("text/LuaScript/main.lua", "return 1").Add("text/Setting/Lang/cfg", "[Lang]");
        Mount();
    }
    static std::optional<std::string> Text(const std::shared_ptr<TextOperation>& op) {
        std::optional<std::string> text;
        op->GetText(text);
        return text;
    }
};

TEST_F(ResHelperTest, NamesTextAssetsByTheDigestOfTheirLogicalPath) {
    // The suffix is cut wherever it occurs, so x.txtfile.txt gives xfile, but only in matching
    // case. The slash is added after any non-empty folder, hence Lua//m.
    const std::tuple<const char*, const char*, const char*, std::string> cases[] = {
        {"LuaScript", "main.lua", ".lua", "LuaScript/main"},
        {"", "a.lua.lua", ".lua", "a"},
        {"", "x.txtfile.txt", ".txt", "xfile"},
        {"", "MAIN.LUA", ".lua", "MAIN.LUA"},
        {"Lua/", "m", "", "Lua//m"},
    };
    for (const auto& [folder, name, suffix, logical] : cases) {
        std::string hashedAs;
        // Captures the requested name and hands it back unchanged with an empty path.
        ResMgr::SetResRelocateHook([&](std::string_view, std::string_view rtName, std::string& path, std::string& out) {
            path.clear();
            out = rtName;
            hashedAs = out;
        });
        ResHelper::LoadTextBytesBySuffix(folder, name, suffix)->Release();
        // Only the name matters here, so whatever the load reported is drained.
        TakeErrors();
        TakeWarnings();
        EXPECT_EQ(hashedAs, "BinFile/" + Md5Hex(logical) + ".bytes") << name;
    }
    EXPECT_EQ(ResHelper::TextAssetPath("", "Setting/Lang/cfg"), "BinFile/" + Md5Hex("Setting/Lang/cfg") + ".bytes");
    EXPECT_THAT(Md5Hex("x"), testing::MatchesRegex("[0-9a-f]{32}"));
}

TEST_F(ResHelperTest, LoadsThePackagedTextsUnscrambled) {
    EXPECT_THAT(Text(ResHelper::LoadTextBytesBySuffix("LuaScript", "main.lua", ".lua")),
                Optional(std::string("return 1")));
    EXPECT_THAT(Text(ResHelper::LoadTextBytes("", "Setting/Lang/cfg", ".xml")), Optional(std::string("[Lang]")));
}

}  // namespace
}  // namespace stage
