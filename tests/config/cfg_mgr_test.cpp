/*
 * Checks how the table managers load, find and report config rows, with files served from memory.
 * The constructor installs a source that looks paths up in `files` and counts each request in
 * `reads`. A test fills `files` before its first lookup, because that lookup reads the whole table
 * and later ones do not read again. The tests look rows up in different tables, so none relies on
 * rows loaded by another.
 */
#include "config/cfg_tables.h"

#include <map>

#include "support/console_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CfgMgrTest : public ConsoleTest {
protected:
    CfgMgrTest() {
        NewTabConfReader::SetSource([this](std::string_view path) -> std::optional<std::vector<uint8_t>> {
            // Counted before the search, so that requests for missing files count too. The source
            // captures `this`, so lookups through it need the fixture alive.
            ++reads[std::string(path)];
            const auto file = files.find(std::string(path));
            if (file == files.end()) return std::nullopt;
            return std::vector<uint8_t>(file->second.begin(), file->second.end());
        });
    }

    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
};

TEST_F(CfgMgrTest, TheFirstLookupReadsTheFileOnceWhateverTheKey) {
    // The first line is a header, and the leading 0 of a row is not part of its key: the row that
    // starts with 07 has key 7.
    files["Cfg/Trap.txt"] =
        "id\theroId\tliveTime\tliveNum\tisSetGround\n0"
        "7\t1001\t3000\t2\t1\n";
    // A key that is not there still loads the table; the second miss must not read the file again.
    EXPECT_EQ(TrapCfgMgr::TryGetById(99), nullptr);
    EXPECT_EQ(TrapCfgMgr::TryGetById(99), nullptr);
    const TrapCfg* trap = TrapCfgMgr::TryGetById(7);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->heroId, 1001);
    EXPECT_EQ(trap->liveTime, 3000);
    EXPECT_EQ(trap->isSetGround, 1);
    EXPECT_EQ(reads["Cfg/Trap.txt"], 1);
    EXPECT_EQ(NewConfWeightUnloader::ConfSize(TrapCfg::TABLE.cfgId), static_cast<int>(files["Cfg/Trap.txt"].size()));
}

TEST_F(CfgMgrTest, GetByIdLogsTheTablesFailureLine) {
    files["Cfg/Hero.txt"] = "header\n";
    EXPECT_EQ(HeroCfgMgr::GetById(42), nullptr);
    // Both lookups return null for a missing key, but GetById also logs the line with the table's
    // workbook and the key.
    ExpectErrors({"List<HeroCfg> GetById Failed:英雄表.xlsx id 42"});
    EXPECT_EQ(HeroCfgMgr::TryGetById(42), nullptr);
}

TEST_F(CfgMgrTest, AMissingFileIsATableWithoutRows) {
    EXPECT_EQ(SoundCfgMgr::TryGetById(1), nullptr);
    EXPECT_EQ(SoundCfgMgr::TryGetById(1), nullptr);
    // Two lookups, one request: the missing file is remembered as an empty table.
    EXPECT_EQ(reads["Cfg/Sound.txt"], 1);
}

TEST_F(CfgMgrTest, TextKeysCompareExactlyAndRowAddressesAreStable) {
    std::string text = "h\n0Hero\tUI/Hero\tMain\t0\t1\t\t0\t\t\t0\t0\t\t0\t200,1,1\n";
    for (int row = 0; row < 500; ++row) text += "0W" + std::to_string(row) + "\tp\tl\t0\t0\t\t0\t\t\t0\t0\t\t0\t\n";
    files["Cfg/UI.txt"] = text;
    const UICfg* hero = UICfgMgr::TryGetByAssetName("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(UICfgMgr::TryGetByAssetName("hero"), nullptr);
    EXPECT_EQ(hero->assetPath, "UI/Hero");
    EXPECT_THAT(hero->mask, ElementsAre(200, 1, 1));
    EXPECT_EQ(UICfgMgr::TryGetByAssetName("W499")->layer, "l");
    EXPECT_EQ(UICfgMgr::TryGetByAssetName("Hero"), hero);
    EXPECT_EQ(UICfgMgr::GetByAssetName("Nope"), nullptr);
    ExpectErrors({"List<UICfg> GetByAssetName Failed:UI.xlsx assetName Nope"});
}

TEST_F(CfgMgrTest, AFailedReadThrowsOnceKeepsTheRowsBeforeItAndIsNotRetried) {
    files["Cfg/BuildingPath.txt"] = "h\n01\t1_2_3\t4_5_6\n02\t1_2\t0_0_0\n03\t0_0_0\t0_0_0\n";
    try {
        BuildingPathCfgMgr::TryGetById(3);
        FAIL();
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Cfg/BuildingPath.txt:3: ToVector3 param error.not find '_'"));
    }
    ASSERT_NE(BuildingPathCfgMgr::TryGetById(1), nullptr);
    EXPECT_EQ(BuildingPathCfgMgr::TryGetById(1)->exitPos, Vec3(4, 5, 6));
    EXPECT_EQ(BuildingPathCfgMgr::TryGetById(3), nullptr);
    EXPECT_EQ(reads["Cfg/BuildingPath.txt"], 1);
}

TEST_F(CfgMgrTest, ARepeatedKeyNamesFileAndLine) {
    files["Cfg/Damage.txt"] = "h\n05\t1\t2\t0.5\t3\t\t\n05\t1\n";
    EXPECT_THAT([] { DamageCfgMgr::TryGetById(5); },
                testing::ThrowsMessage<Error>(HasSubstr("Cfg/Damage.txt:3: repeated key 5")));
    EXPECT_FLOAT_EQ(DamageCfgMgr::TryGetById(5)->percentVal, 0.5f);
}

TEST_F(CfgMgrTest, AllRowsOfUIFxInFileOrderAndDictionaryCells) {
    // The row 01 ends after its key, so its other fields keep their defaults. Ids 2 and 1 are out
    // of numeric order to show that file order counts.
    files["Cfg/UIFx.txt"] = "h\n02\tfx\tA\t0\t0\t1_1_1\t0\t0\t0\t0\t20\t0\t0_0_0\tBag:slot,Shop:top\n01\n";
    const auto& all = UIFxCfgMgr::GetAllCfgs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].id, 2);
    EXPECT_EQ(all[0].bindUIs.at("Shop"), "top");
    EXPECT_EQ(all[1].id, 1);
    EXPECT_TRUE(all[1].assetName.empty());
    EXPECT_EQ(UIFxCfgMgr::GetById(2), &all[0]);
}

TEST_F(CfgMgrTest, AFileAboveTwoMebibytesIsReportedAtEveryLevel) {
    Logcat::logLevel = Loglevels::None;
    std::string big =
        "h\n0"
        "1\t";
    // Exactly 2,097,152 bytes. With its newline, Text.txt is one byte above the limit and
    // reported; GlobalConfig.txt drops one byte first, lands exactly on the limit and is not.
    big.resize(2 * 1024 * 1024, 'x');
    files["Cfg/Text.txt"] = big + "\n";
    files["Cfg/GlobalConfig.txt"] = big.substr(0, big.size() - 1) + "\n";
    TextCfgMgr::TryGetById("1");
    GlobalConfigCfgMgr::TryGetById("1");
    ExpectErrors({"Cfg/Text.txt: 当前配置内存大于2M，建议优化配置"});
}

TEST_F(CfgMgrTest, EveryTableReadsItsColumnsInCellOrder) {
    // Tabs separate cells and commas separate list items inside a cell. An empty cell still takes
    // its place, so 100 reaches baseHp after the empty one. The key LevelId(1001, 3) is 100103.
    files["Cfg/HeroLevel.txt"] =
        "h\n0100103\t7\t0.5,2\t3\t4\t5,6\t\t100\t10\t11\t12\t1.5\t2.5\t13\t1.25\t14\t15\t16\t0\t0\t\t0\n";
    const HeroLevelCfg* level = HeroLevelCfgMgr::TryGetByLevelId(HeroLevelCfg::LevelId(1001, 3));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->modelId, 7);
    EXPECT_THAT(level->size, ElementsAre(0.5f, 2.f));
    EXPECT_THAT(level->skillID, ElementsAre(5, 6));
    EXPECT_EQ(level->baseHp, 100);
    EXPECT_FLOAT_EQ(level->criticalDMG, 1.25f);
    EXPECT_EQ(level->block, 16);

    int tables = 0;
    // The type_identity argument carries just the type, so no row is built. Adding or removing a
    // table changes the count expected below.
    ForEachCfgTable([&]<class Row>(std::type_identity<Row>) {
        ++tables;
        EXPECT_LE(CfgColumnCount<Row>, 26u) << Row::TABLE.name;
    });
    EXPECT_EQ(tables, 27);
}

}  // namespace
}  // namespace stage
