#include "pack/patch_packer.h"

#include <gmock/gmock.h>

#include "core/update/res_update_state.h"
#include "platform/archive/zip_archive.h"
#include "platform/util/json.h"
#include "platform/util/scramble.h"
#include "support/console_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class PatchPackerTest : public ConsoleTest {
protected:
    PatchPackerTest() {
        maker.Add("resources/VersionTag.txt", R"({"version": 105, "resVersion": 3})");
        maker.Add("text/LuaScript/main.lua", "print('one')");
        maker.Add("text/LuaScript/same.lua", "print('same')");
        base = maker.Pack();
        fs::copy_file(base, folder.path() / "base.pkg");
        base = folder.path() / "base.pkg";
    }
    pack::PatchResult Patch(int code, bool force = false) {
        return pack::PackPatch(maker.contentFolder(), base, folder.path() / "out", {code, force, false});
    }
    Json List() { return Json::Parse(Unscramble(ReadFile(folder.path() / "out" / "res_list.json"))); }

    PackageMaker maker;
    TempFolder folder;
    fs::path base;
};

TEST_F(PatchPackerTest, ThePackHoldsWhatDiffersUnderItsPasswordAndTheListNamesIt) {
    maker.Add("text/LuaScript/main.lua", "print('two')");
    maker.Add("text/LuaScript/new.lua", "print('new')");
    const auto result = Patch(4);
    ASSERT_THAT(result.errors, testing::IsEmpty());
    EXPECT_EQ(result.files, 2u);
    const ZipArchive zip = ZipArchive::OpenFile(result.pack);
    ASSERT_EQ(zip.entries().size(), 2u);
    const std::string password = GetPackPassword({105, 4, "", 0, 0});
    EXPECT_EQ(password, "1.0.5.4");
    for (const ZipEntry& entry : zip.entries()) {
        EXPECT_TRUE(entry.name.starts_with("BinFile/")) << entry.name;
        EXPECT_EQ(entry.encryption, ZipEncryption::Aes256);
        EXPECT_FALSE(zip.Read(entry.name, password).empty());
        EXPECT_THROW(zip.Read(entry.name, "0.0.0.0"), ArchiveError);
    }
    Patch(5, true);
    const auto packs = ResListInfo::ParseList(List().Dump());
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].resName, "res_4.zip");
    EXPECT_EQ(packs[0].version, 105);
    EXPECT_EQ(packs[0].fileSize, static_cast<int64_t>(fs::file_size(result.pack)));
    EXPECT_TRUE(packs[1].IsForceVersion());
    Patch(4);  // the same code again replaces its entry
    EXPECT_EQ(ResListInfo::ParseList(List().Dump()).size(), 2u);
}

TEST_F(PatchPackerTest, NothingIsWrittenForNoDifferenceOrACodeNotAboveThePackaged) {
    EXPECT_THAT(Patch(4).errors, ElementsAre(HasSubstr("differs")));
    EXPECT_THAT(Patch(3).errors, ElementsAre(HasSubstr("is not above the packaged resource code 3")));
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "res_list.json"));
}

}  // namespace
}  // namespace stage
