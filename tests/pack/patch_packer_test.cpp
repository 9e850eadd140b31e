/*
 * Builds resource patches against a packed base and checks the pack, the list that names it and
 * the signatures over that list. The fixture makes a key, puts its public half into the base's
 * project.json and packs the base; a test then changes the content and calls Patch, which compares
 * the two. Calls within a test share one output folder, so the list grows from one to the next.
 * Refused patches have to leave no list behind.
 */
#include "pack/patch_packer.h"

#include "pack/update_signer.h"
#include "platform/crypto/signature.h"
#include "platform/util/format.h"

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
        pack::MakeUpdateKey(key);
        // The base carries the public key, so this file must be added before the first Pack. A
        // patch is refused if none of its signing keys belongs to it.
        maker.Add("project.json", Format(R"({{"updateKey": "{0}"}})", PublicKeyOf(ReadFile(key))));
        maker.Add("resources/VersionTag.txt", R"({"version": 105, "resVersion": 3})");
        maker.Add("text/LuaScript/main.lua", "print('one')");
        maker.Add("text/LuaScript/same.lua", "print('same')");
        base = maker.Pack();
        // The copy keeps the base apart from the file that the maker packs to, so that it stays
        // what the patches are compared with.
        fs::copy_file(base, folder.path() / "base.pkg");
        base = folder.path() / "base.pkg";
    }
    pack::PatchResult Patch(int code, bool force = false, std::vector<fs::path> keys = {}) {
        if (keys.empty()) keys = {key};
        return pack::PackPatch(maker.contentFolder(), base, folder.path() / "out", {code, force, false, keys});
    }
    Json List() { return Json::Parse(Unscramble(ReadFile(folder.path() / "out" / "res_list.json"))); }

    TempFolder keys, folder;
    // This is built from keys, which therefore has to be declared first.
    fs::path key = keys / "team.key";
    PackageMaker maker;
    fs::path base;
};

TEST_F(PatchPackerTest, ThePackHoldsWhatDiffersUnderItsPasswordAndTheListNamesIt) {
    maker.Add("text/LuaScript/main.lua", "print('two')");
    maker.Add("text/LuaScript/new.lua", "print('new')");
    const auto result = Patch(4);
    ASSERT_THAT(result.errors, testing::IsEmpty());
    // main.lua differs and new.lua is not in the base; same.lua is equal in both and is left out.
    EXPECT_EQ(result.files, 2u);
    const ZipArchive zip = ZipArchive::OpenFile(result.pack);
    ASSERT_EQ(zip.entries().size(), 2u);
    // The version 105 gives 1.0.5 and the resource code 4 is appended, so each code has a password
    // of its own.
    const std::string password = GetPackPassword({105, 4, "", 0, 0});
    EXPECT_EQ(password, "1.0.5.4");
    for (const ZipEntry& entry : zip.entries()) {
        EXPECT_TRUE(entry.name.starts_with("BinFile/")) << entry.name;
        EXPECT_EQ(entry.encryption, ZipEncryption::Aes256);
        EXPECT_FALSE(zip.Read(entry.name, password).empty());
        EXPECT_THROW(zip.Read(entry.name, "0.0.0.0"), ArchiveError);
    }
    // The content is as before, so only the code and the force flag set the second entry apart.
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
    // The content is unchanged here too, but only the code is reported. The base has resVersion 3,
    // so 4 is the lowest code accepted.
    EXPECT_THAT(Patch(3).errors, ElementsAre(HasSubstr("is not above the packaged resource code 3")));
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "res_list.json"));
}

TEST_F(PatchPackerTest, TheListCarriesEachPacksDigestAndIsSignedByEveryKey) {
    maker.Add("text/LuaScript/main.lua", "print('two')");
    ASSERT_THAT(Patch(4).errors, testing::IsEmpty());
    maker.Add("text/LuaScript/main.lua", "print('three')");
    // A second key, as while the players change to a new package that checks with it.
    const fs::path next = keys / "next.key";
    pack::MakeUpdateKey(next);
    ASSERT_THAT(Patch(5, false, {key, next}).errors, testing::IsEmpty());

    const Bytes list = ReadFile(folder.path() / "out" / "res_list.json");
    for (const ResListInfo& info : ResListInfo::ParseList(Unscramble(list))) {
        EXPECT_EQ(info.sha256, Sha256Hex(ReadFile(folder.path() / "out" / info.resName))) << info.resName;
    }
    const Bytes signatures = ReadFile(folder.path() / "out" / std::string(RES_LIST_SIGNATURE));
    // There is one line for each key of the last run. Had the signature of the first run been
    // kept, there would be three.
    EXPECT_EQ(std::ranges::count(signatures, '\n'), 2);
    for (const fs::path& signer : {key, next}) {
        EXPECT_TRUE(VerifyResList(list, signatures, PublicKeyOf(ReadFile(signer))));
    }
    // The signature covers the list's scrambled bytes as they are stored, so one added blank is
    // enough to break it.
    EXPECT_FALSE(VerifyResList(list + " ", signatures, PublicKeyOf(ReadFile(key))));
}

TEST_F(PatchPackerTest, AKeyThatIsNotTheBasesOrLiesWhereItIsPublishedSignsNothing) {
    maker.Add("text/LuaScript/main.lua", "print('two')");
    const fs::path other = keys / "other.key";
    pack::MakeUpdateKey(other);
    EXPECT_THROW(pack::MakeUpdateKey(other), Error) << "a key is never replaced";
    // The keys are copies of the right one, so what gets them refused is the folder they lie in:
    // the output or the content.
    const fs::path published = folder.path() / "out" / "team.key";
    fs::create_directories(published.parent_path());
    fs::copy_file(key, published);
    const fs::path packed = maker.contentFolder() / "team.key";
    fs::copy_file(key, packed);
    WriteFile(keys / "bad.key", "not a key");

    EXPECT_THAT(Patch(4, false, {other}).errors, ElementsAre(HasSubstr("none of the --key files has")));
    EXPECT_THAT(Patch(4, false, {published}).errors, ElementsAre(HasSubstr("must not be kept in")));
    EXPECT_THAT(Patch(4, false, {packed}).errors, ElementsAre(HasSubstr("must not be kept in")));
    EXPECT_THAT(Patch(4, false, {keys / "bad.key"}).errors, ElementsAre(HasSubstr("not an Ed25519 private key")));
    // A stray file at the top of the content folder is itself a packing error, so it has to go
    // before the base is packed again.
    fs::remove(packed);
    maker.Add("project.json", "{}");
    base = maker.Pack();
    EXPECT_THAT(Patch(4).errors, ElementsAre(HasSubstr("has no updateKey")));
    EXPECT_FALSE(fs::exists(folder.path() / "out" / "res_list.json"));
}

}  // namespace
}  // namespace stage
