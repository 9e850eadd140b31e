/*
 * Checks how MultiLangMgr picks a language from the stored number "gameLang" and then finds texts
 * and asset names for it. The fixture packs the settings of three languages, a mapping file for
 * each and a text table for two. Start mounts the package, stores the number and calls Init last,
 * because Init reads both.
 */
#include "services/multi_lang_mgr.h"

#include <gmock/gmock.h>

#include "platform/assets/package.h"
#include "platform/store/preferences_store.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::Optional;

class MultiLangMgrTest : public EngineTest {
protected:
    MultiLangMgrTest() {
        // In a mapping file the section is the bundle asked for. "Flag=FlagEn=UI/IconsEn" gives
        // another name and another bundle, while "Logo=LogoEn" gives a new name in the same
        // bundle. The text table has no Arabic column.
        maker.AllowBrokenNames()
            .Add("resources/Internal/Env/env.json", "{}")
            .Add("text/Setting/Lang/cfg", "[Chinese]\nsuffix=_cn\n[English]\nsuffix=_en_\n[Arabic]\nsuffix=_ar\n")
            .Add("text/Setting/Lang/rescnmapping", "[UI/Icons]\nFlag=FlagCn=UI/IconsCn\n")
            .Add("text/Setting/Lang/resenmapping", "[UI/Icons]\nFlag=FlagEn=UI/IconsEn\nLogo=LogoEn\n")
            .Add("text/Setting/Lang/resarmapping", "[UI/Other]\n")
            .Add("text/Cfg/Text.tsv", "id\tdesc_cn\tdesc_en\nhello\t你好\tHello\n");
    }
    void Start(std::optional<int> stored) {
        Package::Mount(maker.Pack(), maker.dataFolder());
        // Without a number the key stays unset, which is a case of its own.
        if (stored) PreferencesStore::Default().SetInt("gameLang", *stored);
        MultiLangMgr::Init();
    }
    PackageMaker maker;
};

TEST_F(MultiLangMgrTest, WithNothingStoredTheLanguageIsEnglish) {
    Start(std::nullopt);
    EXPECT_EQ(MultiLangMgr::GetCurrentLang(), LangType::English);
    EXPECT_EQ(MultiLangMgr::GetCurrentLangSuffix(), "_en_");
    EXPECT_EQ(ResMgr::suffix(), "_en_");
    EXPECT_THAT(MultiLangMgr::GetTextId("hello"), Optional(std::string("Hello")));
    std::string bundle, name;
    MultiLangMgr::GetRunTimeAsset("UI/Icons", "Flag", bundle, name);
    EXPECT_EQ(bundle + ":" + name, "UI/IconsEn:FlagEn");
    MultiLangMgr::GetRunTimeAsset("UI/Icons", "Logo", bundle, name);
    EXPECT_EQ(bundle + ":" + name, "UI/Icons:LogoEn");
    // A name without an entry, and below a bundle without a section, come back as they were asked
    // for.
    MultiLangMgr::GetRunTimeAsset("UI/Icons", "Other", bundle, name);
    EXPECT_EQ(bundle + ":" + name, "UI/Icons:Other");
    MultiLangMgr::GetRunTimeAsset("UI/Else", "Flag", bundle, name);
    EXPECT_EQ(bundle + ":" + name, "UI/Else:Flag");
    // Both names have an entry, but just the one for Flag also names a bundle: Flag counts as
    // existing and Logo does not.
    EXPECT_TRUE(MultiLangMgr::IsAssetExist("UI/Icons", "Flag"));
    EXPECT_FALSE(MultiLangMgr::IsAssetExist("UI/Icons", "Logo"));
}

TEST_F(MultiLangMgrTest, AStoredChineseReadsTheChineseColumnAndMappingAndASecondInitChangesNothing) {
    // The numbers used here are 1 for Chinese, 2 for English and 3 for Arabic.
    Start(1);
    EXPECT_EQ(MultiLangMgr::GetCurrentLang(), LangType::Chinese);
    EXPECT_THAT(MultiLangMgr::GetTextId("hello"), Optional(std::string("你好")));
    std::string bundle, name;
    MultiLangMgr::GetRunTimeAsset("UI/Icons", "Flag", bundle, name);
    EXPECT_EQ(bundle + ":" + name, "UI/IconsCn:FlagCn");
    PreferencesStore::Default().SetInt("gameLang", 2);
    MultiLangMgr::Init();
    // The language in use stays as the first Init set it, while GetCurLangType follows the stored
    // number.
    EXPECT_EQ(MultiLangMgr::GetCurrentLang(), LangType::Chinese);
    EXPECT_EQ(MultiLangMgr::GetCurLangType(), LangType::English);
}

TEST_F(MultiLangMgrTest, ALanguageWithoutAReaderReadsEnglishAndAValueThatIsNoLanguageIsEnglish) {
    Start(3);
    EXPECT_EQ(MultiLangMgr::GetCurrentLang(), LangType::Arabic);
    // Arabic stays the current language, but its texts are read from the English column.
    EXPECT_THAT(MultiLangMgr::GetTextId("hello"), Optional(std::string("Hello")));
    // 0 and 4 lie just outside the range of 1 to 3. No new Init is needed, as the stored number is
    // read on each call.
    for (int stored : {-1, 0, 4, 99}) {
        PreferencesStore::Default().SetInt("gameLang", stored);
        EXPECT_EQ(MultiLangMgr::GetCurLangType(), LangType::English) << stored;
    }
}

// English is the language even before Init, but no table is loaded, so a text that exists
// elsewhere in these tests is not found.
TEST(MultiLangMgrBeforeInit, IsEnglishWithoutTexts) {
    EXPECT_EQ(MultiLangMgr::GetCurrentLang(), LangType::English);
    EXPECT_EQ(MultiLangMgr::GetTextId("hello"), std::nullopt);
}

}  // namespace
}  // namespace stage
