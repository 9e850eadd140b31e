/*
 * Checks sprite lookup inside one atlas and the manager that hands atlases to images. The atlas
 * tests work on bare name lists, while the manager tests mount a small package with two languages
 * and a resource table. An image starts with names only. Switching it loads the atlas, or the
 * variant for the language, and counts a reference, and unloading gives that back. The bundle's
 * own count and cache state are checked next to the manager's, because a reference lost or counted
 * twice shows up there.
 */
#include <gmock/gmock.h>

#include "config/shell_cfgs.h"
#include "core/res/res_mgr.h"
#include "core/update/res_monitor.h"
#include "pack/atlas_packer.h"
#include "platform/assets/package.h"
#include "platform/scene/node.h"
#include "platform/store/preferences_store.h"
#include "services/multi_lang_mgr.h"
#include "support/engine_test.h"
#include "support/package_maker.h"
#include "ui/atlas/tp_atlas.h"
#include "ui/atlas/ui_atlas_mgr.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The sprites stay null and the sizes 0, which is enough for tests that look at names only.
std::shared_ptr<TPAtlas> AtlasOf(std::initializer_list<std::string_view> names) {
    auto atlas = std::make_shared<TPAtlas>();
    for (const auto name : names) atlas->spriteList().push_back({std::string(name), nullptr, 0});
    return atlas;
}

TEST(TPAtlasTest, LookUpByExactNameAndListByNameOrWordsIgnoringCase) {
    auto atlas = AtlasOf({"Btn_Close_1", "close_btn", "btn_open", "", "Icon"});
    EXPECT_EQ(atlas->GetSpriteData("icon"), nullptr) << "case matters";
    ASSERT_NE(atlas->GetSpriteData("Icon"), nullptr);
    EXPECT_EQ(atlas->GetSpriteData("Icon")->name, "Icon");
    // The list does hold an entry with an empty name, yet asking for "" must not find it.
    EXPECT_EQ(atlas->GetSpriteData(""), nullptr);
    EXPECT_THAT(atlas->GetListOfSprites("icon"), ElementsAre("Icon"));
    // Each word has to occur somewhere in the name, in whatever order, so "close_btn" matches "btn
    // close" and "btn_open" does not.
    EXPECT_THAT(atlas->GetListOfSprites("btn close"), ElementsAre("Btn_Close_1", "close_btn"));
    EXPECT_THAT(atlas->GetListOfSprites("  BTN  "), ElementsAre("Btn_Close_1", "close_btn", "btn_open"));
    // A blank search lists every sprite that has a name, in list order, and leaves out the unnamed
    // one.
    EXPECT_THAT(atlas->GetListOfSprites(""), ElementsAre("Btn_Close_1", "close_btn", "btn_open", "Icon"));
    EXPECT_THAT(atlas->GetListOfSprites("nothing here"), IsEmpty());
    EXPECT_EQ(AtlasOf({})->GetSpriteData("Icon"), nullptr);
}

TEST(TPAtlasTest, AChangedListIsIndexedAgainOnTheNextLookUp) {
    auto atlas = AtlasOf({"a", "b"});
    // This first lookup makes the index, with "b" at position 1, so that the changes below leave
    // it out of date.
    ASSERT_NE(atlas->GetSpriteData("b"), nullptr);
    // One sprite goes and one comes, so the list is again two long and a check of its length alone
    // would miss the change. "b" now sits at position 0, where the old index would point to "c".
    atlas->spriteList().erase(atlas->spriteList().begin());
    atlas->spriteList().push_back({"c", nullptr, 0});
    ASSERT_NE(atlas->GetSpriteData("c"), nullptr);
    EXPECT_EQ(atlas->GetSpriteData("b"), &atlas->spriteList()[0]);
    atlas->spriteList().push_back({"b", nullptr, 7});
    EXPECT_EQ(atlas->GetSpriteData("b")->sourceSize, 7) << "a later sprite of the same name wins";
}

TEST(TPAtlasTest, TheSourceSizeIsPackedTwelveBitsAPart) {
    // The width takes the low 12 bits and the height the next 12: 200 << 12 is 819200, and with
    // 400 added the packed value is 819600.
    const int packed = 400 | 200 << 12;
    EXPECT_EQ((TPSpriteData{"", nullptr, packed}.GetSpriteSize()), Vec2(400, 200));
    EXPECT_EQ(TPSpriteData::CompressSize(400, 200), packed);
    // Each side is held to 0..4095 before packing, so 5000 becomes 4095 and -3 becomes 0.
    // Unlimited, 5000 would spill into the bits of the height.
    EXPECT_EQ(TPSpriteData::CompressSize(5000, -3), 0xFFF);
    // 33 mod 32 is 1, and -8 shifted by 1 is -4. C++ leaves a shift of a 32-bit int by 33
    // undefined, so the count has to be reduced first.
    EXPECT_EQ(TPSpriteData::_Rsh(-8, 33), -4) << "arithmetic, the count taken mod 32";
}

/// An image as the atlas manager sees it.
class TestImage : public Component, public IAtlasImage {
public:
    Component& atlasImageComponent() override { return *this; }
    const std::string& atlasName() const override { return _atlasName; }
    const std::shared_ptr<TPAtlas>& atlas() const override { return _atlas; }
    void SetAtlas(std::shared_ptr<TPAtlas> atlas) override {
        // Read before the move below, which leaves the parameter empty. The image keeps the base
        // name even when it is given a language variant, so a later switch still starts from
        // "Common".
        _atlasName = atlas ? atlas->orgAtlasName() : "";
        _atlas = std::move(atlas);
        // The old sprite belongs to the previous atlas. It stays null until SetSpriteName looks
        // the name up in the new one.
        sprite = nullptr;
    }
    const std::string& spriteName() const override { return _spriteName; }
    void SetSpriteName(std::string_view name) override {
        _spriteName = name;
        sprite = _atlas ? _atlas->GetSprite(name) : nullptr;
    }
    bool isInit() const override { return true; }
    void SetNativeSize() override { ++nativeSizes; }
    Texture* mainTexture() const override { return sprite ? sprite->texture().get() : nullptr; }

    std::string _atlasName, _spriteName;
    std::shared_ptr<TPAtlas> _atlas;
    std::shared_ptr<Sprite> sprite;
    int nativeSizes = 0;
};

class UIAtlasMgrTest : public EngineTest {
protected:
    // Rows 1 and 2 share one atlas, row 3 lies in another bundle and row 4 names an atlas that is
    // not packed. Only Chinese maps "Common" to a variant, and its atlas.json ties "CommonCn" back
    // to the base name.
    UIAtlasMgrTest() {
        const Bytes png = pack::EncodePng(Pixels({8, 8}, {255, 255, 255, 255}));
        maker.AllowBrokenNames()
            .Add("resources/Internal/Env/env.json", "{}")
            .Add("text/Setting/Lang/cfg", "[Chinese]\nsuffix=_cn\n[English]\nsuffix=_en\n")
            .Add("text/Setting/Lang/rescnmapping", "[UI/UIAtlas]\nCommon=CommonCn=UI/UIAtlasCn\n")
            .Add("text/Setting/Lang/resenmapping", "[UI/UIAtlas]\n")
            .Add("text/Cfg/Resource.tsv",
                 "id\tassetPath\tassetName\tspriteName\n1\tUI/UIAtlas\tCommon\tgem\n2\tUI/UIAtlas\tCommon\tcoin\n"
                 "3\tUI/Icons\tHeroes\thero\n4\tUI/UIAtlas\tNothing\tx\n")
            .Add("bundles/UI/UIAtlas/Common.atlas/gem.png", png)
            .Add("bundles/UI/UIAtlas/Common.atlas/coin.png", png)
            .Add("bundles/UI/UIAtlasCn/CommonCn.atlas/gem.png", png)
            .Add("bundles/UI/UIAtlasCn/CommonCn.atlas/atlas.json",
                 R"({"orgAtlasName": "Common", "atlasPath": "UI/UIAtlas"})")
            .Add("bundles/UI/Icons/Heroes.atlas/hero.png", png);
    }
    void Start(int language = 2) {
        Package::Mount(maker.Pack(), maker.dataFolder());
        ResMonitor::_GetDepManifestInternal();
        // Stored before Init so that the language manager comes up in the wanted language: 1 leads
        // to the Chinese variant, the default 2 to the plain atlas.
        PreferencesStore::Default().SetInt("gameLang", language);
        MultiLangMgr::Init();
    }
    // Writes the names straight into the fields, so the image names an atlas and a sprite but
    // holds neither until the manager switches it.
    TestImage* NewImage(std::string atlasName = "", std::string spriteName = "") {
        auto* image = Node::Create("Image")->AddComponent<TestImage>();
        image->_atlasName = std::move(atlasName);
        image->_spriteName = std::move(spriteName);
        return image;
    }

    PackageMaker maker;
    UIAtlasMgr atlases;
};

TEST_F(UIAtlasMgrTest, ImagesOnOneAtlasShareItAndTheLastToLetGoReleasesItsBundleOnce) {
    Start();
    auto* first = NewImage("Common", "gem");
    auto* second = NewImage("Common", "coin");
    // Only this call asks for the native size, which is why the two counters add up to 1 below.
    atlases.SwitchAtlas(*first, true);
    atlases.SwitchAtlas(*second, false);
    ASSERT_NE(first->sprite, nullptr);
    EXPECT_EQ(first->atlas(), second->atlas());
    EXPECT_EQ(second->sprite, first->atlas()->GetSprite("coin"));
    EXPECT_EQ(first->nativeSizes + second->nativeSizes, 1);
    EXPECT_EQ(atlases.RefCount("Common"), 2u);
    EXPECT_EQ(ResMgr::BundleRefCount("UI/UIAtlas"), 1) << "one load for both";

    // Switching to the atlas it already shows must not count again, or the two unloads below would
    // leave a reference behind and the bundle would stay cached.
    atlases.SwitchAtlas(*first, false);
    EXPECT_EQ(atlases.RefCount("Common"), 2u) << "already the right variant";
    atlases.UnloadAtlas(*first);
    EXPECT_TRUE(ResMgr::IsBundleCached("UI/UIAtlas"));
    atlases.UnloadAtlas(*second);
    EXPECT_FALSE(ResMgr::IsBundleCached("UI/UIAtlas"));
    EXPECT_EQ(atlases.FindAtlas("Common"), nullptr);
    // This image has already let go, so a further unload must change nothing and log nothing.
    atlases.UnloadAtlas(*second);
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(UIAtlasMgrTest, TheLanguageVariantIsLoadedUnderTheBaseName) {
    Start(1);
    auto* image = NewImage("Common", "gem");
    atlases.SwitchAtlas(*image, false);
    ASSERT_NE(image->atlas(), nullptr);
    EXPECT_EQ(image->atlas()->atlasName(), "CommonCn");
    EXPECT_EQ(image->atlasName(), "Common");
    EXPECT_TRUE(ResMgr::IsBundleCached("UI/UIAtlasCn"));
    EXPECT_NE(image->sprite, nullptr);
    std::string variant;
    // Null here means there is nothing to switch to, since the image already holds the variant.
    // The variant's name is filled in all the same.
    EXPECT_EQ(
        atlases.IsMultiAtlasSwitchAble(image->instanceId(), image->atlas(), "UI/UIAtlas", "Common", &variant, true),
        nullptr);
    EXPECT_EQ(variant, "CommonCn");
}

TEST_F(UIAtlasMgrTest, AResourceRowOnTheSameAtlasOnlyChangesTheSpriteAndAnotherAtlasMovesTheReference) {
    Start();
    auto* image = NewImage();
    ASSERT_TRUE(atlases.SetSpriteByResourceCfg(*image, 1));
    EXPECT_EQ(image->spriteName(), "gem");
    ASSERT_TRUE(atlases.SetSpriteByResourceCfg(*image, 2));
    EXPECT_EQ(image->spriteName(), "coin");
    EXPECT_EQ(ResMgr::BundleRefCount("UI/UIAtlas"), 1);
    EXPECT_EQ(atlases.RefCount("Common"), 1u);

    // The image held the only reference to "Common", so moving to "Heroes" must also release the
    // first bundle.
    ASSERT_TRUE(atlases.SetSpriteByResourceCfg(*image, 3));
    EXPECT_EQ(image->atlasName(), "Heroes");
    EXPECT_FALSE(ResMgr::IsBundleCached("UI/UIAtlas"));
    atlases.UnloadAtlas(*image);
    EXPECT_FALSE(ResMgr::IsBundleCached("UI/Icons")) << "released from the folder it was loaded from";
}

TEST_F(UIAtlasMgrTest, MissingRowsAndAtlasesAreLoggedAndLeaveTheImageAsItWas) {
    Start();
    auto* image = NewImage();
    image->SetAtlas(nullptr);
    EXPECT_FALSE(atlases.SetSpriteByResourceCfg(*image, 99));
    EXPECT_FALSE(atlases.SetSpriteByResourceCfg(*image, 4));
    auto* lost = NewImage("Gone", "x");
    atlases.SwitchAtlas(*lost, false);
    EXPECT_EQ(lost->atlas(), nullptr);
    EXPECT_EQ(image->atlas(), nullptr);
    // The messages follow the order of the calls: two for the unknown row 99, three for row 4 with
    // its missing atlas, three for the direct switch to "Gone".
    ExpectErrors({"GetById Failed", "ResourceCfg doesn't conatins 99 ,UIImage Path:[Image].", "astName:Nothing",
                  "load atlas Nothing fail", "ResourceCfg Error, Asset not exist Nothing .", "astName:Gone",
                  "load atlas Gone fail", "SwitchAtlas can't find Gone  Gone"});
}

TEST_F(UIAtlasMgrTest, RendererAtlasesAreCachedByNameForTheRun) {
    Start();
    auto atlas = TPAtlasMgr::LoadAtlas("UI/UIAtlas", "Common");
    ASSERT_NE(atlas, nullptr);
    // A cached atlas is found by its name alone, so a different path still gives the same object.
    EXPECT_EQ(TPAtlasMgr::LoadAtlas("elsewhere", "Common"), atlas);
    EXPECT_EQ(TPAtlasMgr::LoadAtlas("UI/UIAtlas", "Nothing"), nullptr);
    EXPECT_EQ(atlas->GetSprite("gem")->texture(), atlas->MainTexture());
    EXPECT_EQ(atlas->GetSpriteData("gem")->GetSpriteSize(), Vec2(8, 8));
    // Takes away what the failed load of "Nothing" logged, as its wording is not the subject here.
    TakeErrors();
}

TEST_F(UIAtlasMgrTest, ANewTextureShowsAgainOnTheImagesOfTheAtlas) {
    Start();
    auto* image = NewImage("Common", "gem");
    atlases.SwitchAtlas(*image, false);
    auto atlas = image->atlas();
    auto texture = std::make_shared<Texture>(Pixels({8, 8}));
    auto before = image->sprite;
    atlas->spriteList()[0].sprite = std::make_shared<Sprite>(texture, Rect{0, 0, 8, 8});
    // Both entries get the new sprite, so it does not matter which of them is "gem".
    atlas->spriteList()[1].sprite = atlas->spriteList()[0].sprite;
    // The sprites are replaced before this call because it makes the images look theirs up again.
    // In the other order they would pick up the old ones.
    atlas->SetMainTexture(texture);
    EXPECT_NE(image->sprite, before);
    EXPECT_EQ(image->mainTexture(), texture.get());
}

}  // namespace
}  // namespace stage
