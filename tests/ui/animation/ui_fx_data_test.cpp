/*
 * Checks how an effect asset written as JSON turns into lookups for animation groups and sounds,
 * and how text fields turn into vectors, colours, numbers and ids. The fixture packs the JSON,
 * mounts the package, loads the asset through the resource manager and runs Init, so the lookups
 * are tested on a loaded asset. A value of the wrong type is reported while packing, so that test
 * needs neither engine nor mount. The text readers are plain functions and are called directly.
 */
#include "ui/animation/ui_fx_data.h"

#include <gmock/gmock.h>

#include "core/update/res_monitor.h"
#include "platform/assets/package.h"
#include "support/engine_test.h"
#include "support/package_maker.h"

namespace stage {
namespace {

using testing::HasSubstr;

class UIFxDataTest : public EngineTest {
protected:
    std::shared_ptr<UIFxData> Load(std::string_view json) {
        maker.AllowBrokenNames()
            .Add("resources/Internal/Env/env.json", "{}")
            .Add("bundles/UI/UIFx/Bag/BagUI.uifx.json", json);
        Package::Mount(maker.Pack(), maker.dataFolder());
        ResMonitor::_GetDepManifestInternal();
        std::shared_ptr<UIFxData> data;
        ResMgr::LoadAsset(UIFxData::AssetPath("Bag"), "BagUI")->GetAsset(data);
        // A failed load comes back as null instead of crashing here, so each test asserts on the
        // pointer before its first lookup.
        if (data) data->Init();
        return data;
    }
    PackageMaker maker;
};

TEST_F(UIFxDataTest, GroupsAreFoundByLanguageKindThenCommon) {
    auto data = Load(R"({"animGroups": [
        {"groupName": "Open", "aniLangType": 0, "uiAnimSettings": [{"aniName": "in", "aniType": 1, "endTime": 0.5,
                                                                     "aniCurve": [[0, 0], [1, 1]]}]},
        {"groupName": "Open", "aniLangType": "Arabic"},
        {"groupName": "Close", "aniLangType": 2},
        {"groupName": "Shared", "aniLangType": 0, "playLowerLv": true},
        {"groupName": "Shared", "aniLangType": 0}],
        "soundTyps": [{"soundType": 1, "uiSounds": [{"target": "Ok", "soundId": 5}, {"target": "Ok", "soundId": 6}]},
                      {"soundType": 3, "uiSounds": [{"target": "Ok", "soundId": 9}]}],
        "transData": {"assetPath": "x", "setttings": [{"uiName": "a", "pos": [1, 2], "rotation": [0, 0, 90]}]}})");
    ASSERT_NE(data, nullptr);
    // No "Open" group is made for English, so the lookup falls back to the one with kind 0, which
    // holds the "in" animation.
    const auto* common = data->GetAnimGroupData("Open", LangType::English);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->uiAnimSettings.at(0).aniName, "in");
    EXPECT_EQ(common->uiAnimSettings.at(0).aniCurve.Evaluate(1), 1);
    EXPECT_EQ(data->GetAnimGroupData("Open", LangType::Arabic)->aniLangType, UIAnimLangType::Arabic);
    // "Close" exists only with kind 2 and has no common group to fall back on: Chinese finds it,
    // Arabic gets null and not a group of another kind.
    EXPECT_NE(data->GetAnimGroupData("Close", LangType::Chinese), nullptr);
    EXPECT_EQ(data->GetAnimGroupData("Close", LangType::Arabic), nullptr);
    EXPECT_FALSE(data->GetAnimGroupData("Shared", LangType::English)->playLowerLv) << "the later one wins";
    EXPECT_EQ(data->GetAnimGroupData("None", LangType::English), nullptr);
    EXPECT_EQ(data->GetUISound(UISoundEventType::SoundOnClick, "Ok"), 6);
    EXPECT_EQ(data->GetUISound(UISoundEventType::SoundOnHover, "Ok"), 9);
    // 0 means no sound, both for a target missing from a known event's list and for an event
    // without any list.
    EXPECT_EQ(data->GetUISound(UISoundEventType::SoundOnHover, "Cancel"), 0);
    EXPECT_EQ(data->GetUISound(UISoundEventType::SoundOnPress, "Ok"), 0);
    data->Init();
    EXPECT_EQ(data->GetUISound(UISoundEventType::SoundOnClick, "Ok"), 6) << "a second Init gives the same";
    EXPECT_EQ(data->transData.setttings.at(0).pos, Vec2(1, 2));
}

TEST_F(UIFxDataTest, AnEmptyAssetHasNoGroupsAndNoSounds) {
    auto data = Load("{}");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetAnimGroupData("Open", LangType::English), nullptr);
    EXPECT_EQ(data->GetUISound(UISoundEventType::SoundOnClick, "Ok"), 0);
}

TEST(UIFxDataPackTest, AMalformedAssetIsAContentErrorThatNamesThePlace) {
    PackageMaker maker;
    maker.Add("bundles/UI/UIFx/BagUI.uifx.json", R"({"animGroups": [{"uiAnimSettings": [{"aniType": "x"}]}]})");
    // The error gives the path to the bad value, with list positions counted from 0.
    EXPECT_THAT(maker.Errors(), testing::ElementsAre(HasSubstr("/animGroups/0/uiAnimSettings/0/aniType")));
}

TEST(UIAnimValuesTest, VectorsAndColoursAreReadWholeOrNotAtAll) {
    const Vec3 fallback(7, 8, 9);
    // Outer spaces, line ends and quotes are dropped, but the braces and exactly three parts are
    // required. A wrong count gives the whole fallback, while a part that is no number reads as 0,
    // so "{a,2,3}" becomes (0, 2, 3).
    const std::pair<std::string_view, Vec3> vectors[] = {
        {"{1, 2, 3}", {1, 2, 3}}, {" '{1,2,3}' ", {1, 2, 3}}, {"\"{1,2,3}\"\n", {1, 2, 3}}, {"{1,2}", fallback},
        {"{1,2,3,4}", fallback},  {"{a,2,3}", {0, 2, 3}},     {"1,2,3", fallback},          {"", fallback},
        {"{}", fallback}};
    for (const auto& [text, expected] : vectors) EXPECT_EQ(UIAnimValues::Vector(text, fallback), expected) << text;
    EXPECT_EQ(UIAnimValues::Colour("{1,0,0,1}", Color{0, 0, 0, 0}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(UIAnimValues::Colour("{1,0,0}", Color{0, 1, 0, 1}), (Color{0, 1, 0, 1}));
    EXPECT_EQ(UIAnimValues::Number(" 0.5 ", 1), 0.5f);
    EXPECT_EQ(UIAnimValues::Number("half", 1), 1);
    EXPECT_EQ(UIAnimValues::Id(" -12 "), -12);
    // The lowest int has no positive counterpart, so reading the digits into an int first and
    // negating afterwards would overflow.
    EXPECT_EQ(UIAnimValues::Id("-2147483648"), INT32_MIN);
    EXPECT_EQ(UIAnimValues::Id("12a"), std::nullopt);
    EXPECT_EQ(UIAnimValues::Id(""), std::nullopt);
    EXPECT_EQ(UIAnimValues::Id("99999999999"), std::nullopt);
}

}  // namespace
}  // namespace stage
