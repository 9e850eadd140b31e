#include "core/res/text_operation.h"

#include <gmock/gmock.h>

#include "core/res/res_deps_locater.h"
#include "core/res/res_mgr.h"
#include "platform/util/md5.h"
#include "res_test_fixture.h"

namespace stage {
namespace {

using testing::Optional;

class TextOperationTest : public ResTest {
protected:
    void SetUp() override {
        maker.Add("resources/VersionTag.txt", R"({"resCode": 3})")
            .Add("resources/a/b.txt", "plain b")
            .Add("resources/x.txt", "plain x")
            .Add("text/Setting/Lang/cfg", "[Lang]\nlang=English\n");
        Mount();
    }
    static std::string CfgPath() { return "BinFile/" + Md5Hex("Setting/Lang/cfg") + ".bytes"; }
    static std::optional<std::string> Text(const std::shared_ptr<TextOperation>& op) {
        std::optional<std::string> text;
        op->GetText(text);
        return text;
    }
};

TEST_F(TextOperationTest, PackagedCopyIsReadUntilADownloadedOneExists) {
    EXPECT_THAT(Text(ResMgr::LoadTextBytes("", CfgPath(), true)), Optional(std::string("[Lang]\nlang=English\n")));
    EXPECT_THAT(Text(ResMgr::LoadTextBytes("BinFile", Md5Hex("Setting/Lang/cfg") + ".bytes", true)),
                Optional(std::string("[Lang]\nlang=English\n")));

    Download("fresh.txt", Scramble("downloaded"));
    const auto op = ResMgr::LoadTextBytes("", "fresh.txt", true);
    EXPECT_NE(dynamic_cast<TextOperationByte*>(op.get()), nullptr);
    EXPECT_THAT(Text(op), Optional(std::string("downloaded")));
}

TEST_F(TextOperationTest, ScrambleFlagOffGivesTheStoredBytes) {
    const Bytes stored = Scramble("[Lang]\nlang=English\n");
    const auto op = ResMgr::LoadTextBytes("", CfgPath(), false);
    EXPECT_THAT(op->GetBytes(), Optional(stored));
    EXPECT_THAT(op->GetBytes(), Optional(stored)) << "the bare read leaves the operation as it was";
    std::optional<Bytes> bytes;
    op->GetBytes(bytes);
    EXPECT_THAT(bytes, Optional(stored));
    op->GetBytes(bytes);
    EXPECT_EQ(bytes, std::nullopt) << "the result is taken once";
}

TEST_F(TextOperationTest, BuiltInTextAssetsAreFoundByPathWithoutExtension) {
    EXPECT_THAT(Text(ResMgr::LoadResourcesTextBytes("", ResMgr::AppVersionTag, true)),
                Optional(std::string(R"({"resCode": 3})")));
    EXPECT_THAT(Text(ResMgr::LoadResourcesTextBytes("a", "b.txt", false)), Optional(std::string("plain b")));
    EXPECT_THAT(Text(ResMgr::LoadResourcesTextBytes("", "x.txt.txt", false)), Optional(std::string("plain x")));
}

TEST_F(TextOperationTest, MissingFilesGiveNullWithTheirErrors) {
    EXPECT_EQ(Text(ResMgr::LoadResourcesTextBytes("", "none.txt", false)), std::nullopt);
    ExpectErrors({"[ResourcesTextOperationByte] Message:no built-in text asset \"none\"",
                  "[ResourcesTextOperationByte] Couldn't Read the path:none"});

    const auto op = ResMgr::LoadTextBytes("BinFile", "none.bytes", true);
    EXPECT_EQ(Text(op), std::nullopt);
    EXPECT_EQ(Text(op), std::nullopt);
    ExpectErrors({"[WByteOperation]"});
    EXPECT_THAT(TakeWarnings(),
                testing::ElementsAre(testing::HasSubstr("LoadAsset[BinFile/none.bytes] Execute return false?")));

    Download("gone.txt", "soon gone");
    ASSERT_TRUE(ResDepsLocater::IsDynamicAsset("gone.txt"));
    std::filesystem::remove(std::filesystem::path(ResDepsLocater::GetTextAssetsPath("gone.txt")));
    EXPECT_EQ(Text(ResMgr::LoadTextBytes("", "gone.txt", false)), std::nullopt);
    ExpectErrors({"[TextOperationByte] Message:", "[TextOperationByte] Couldn't Read the path:"});
}

TEST_F(TextOperationTest, TextOperationsGiveNoAsset) {
    const auto op = ResMgr::LoadTextBytes("", CfgPath(), true);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->GetAsset(), nullptr);
}

}  // namespace
}  // namespace stage
