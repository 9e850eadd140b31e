/*
 * Checks the floating numbers shown for an entity: their digits and markers, their layer, the
 * limit on how many show at once, and their way from the entity's UI root to the idle cache and
 * back. The fixture loads one hero and takes its EntityUIMgr; a test calls the Show methods, looks
 * at the children of the root and advances the clock until the tweens end. EntityUICacheMgr counts
 * the idle numbers by EntityUIType, apart from the entity, so a finished number can be found there
 * and seen again on the next show.
 */
#include "battle/numbers/entity_ui_mgr.h"
#include "battle/numbers/entity_ui_cache_mgr.h"

#include <gmock/gmock.h>

#include "base/tween/tween_engine.h"
#include "battle/battle_test.h"
#include "battle/entity/entity.h"
#include "battle/entity/entity_mgr.h"
#include "battle/numbers/number_templates.h"
#include "battle/util/btle_scene.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_sprite_numbers.h"
#include "ui/window/ui_mgr.h"

namespace stage {
namespace {

using namespace std::chrono_literals;

class EntityUIMgrTest : public BattleTest {
protected:
    // The table rows and layer names are set before Start, and the UI root, the tweens and the
    // number cache are up before the hero is loaded.
    EntityUIMgrTest() {
        tables["UI"] = "h\n" + AddNumberTemplates(maker);
        // As the sample names them: the UI's camera draws only "UI".
        RenderLayers::Configure({"Default", "", "", "", "", "UI", "InactiveUI"});
        Start();
        UIMgr::InitRoot();
        UIMgr::Init();
        Kinetra::init();
        EntityUICacheMgr::Init();
        Advance(3);
        hero = Get(Load(2, 1001));
        Advance(2);
        // The cast has no runtime check, so it relies on the hero's manager being an EntityUIMgr.
        ui = static_cast<EntityUIMgr*>(hero->uiMgr());
    }
    Node* Root() const { return ui->rootUI()->node(); }
    /// The sprites of a number's digits, in the order shown.
    static std::vector<std::string> Digits(Node* number, const char* path) {
        std::vector<std::string> shown;
        for (const auto& image : number->Find(path)->GetComponent<UISpriteNumbers>()->images()) {
            // Inactive images are skipped, so a digit left over from a longer number is not
            // listed: 42 and then 7 on the same node gives only d_7.
            if (image->node()->activeSelf()) shown.push_back(image->spriteName());
        }
        return shown;
    }
    Entity* hero = nullptr;
    EntityUIMgr* ui = nullptr;
};

TEST_F(EntityUIMgrTest, ADamageShowsItsDigitsAndMarkersAndIsParkedOnceBothTweensEnd) {
    ASSERT_TRUE(EntityUICacheMgr::HasTemplate(EntityUIType::DmgUI));
    EXPECT_EQ(Root()->name(), std::to_string(hero->rid()));
    // In these flags 0x800 turns on the crit marker; 0x1000, used further down, turns on the block
    // marker.
    ui->ShowDamage(0x2 | 0x800, 42);
    ASSERT_EQ(Root()->childCount(), 1);
    Node* number = Root()->children()[0];
    EXPECT_THAT(Digits(number, "root/nums"), testing::ElementsAre("d_4", "d_2"));
    EXPECT_TRUE(number->Find("root/crit")->activeSelf());
    EXPECT_FALSE(number->Find("root/block")->activeSelf());
    auto* fader = number->Find("root")->GetComponent<CanvasGroup>();
    Advance(1500ms);
    EXPECT_EQ(Root()->childCount(), 1) << "still fading";
    EXPECT_GT(fader->alpha, 0.1f);
    EXPECT_LT(fader->alpha, 0.9f) << "halfway through the group's fade";
    // The two waits add up to 2500 ms, by which time the number has left the root for the cache.
    Advance(1000ms);
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(EntityUICacheMgr::IdleCount(EntityUIType::DmgUI), 1u);
    EXPECT_FALSE(number->activeSelf());
    EXPECT_EQ(fader->alpha, 1) << "parked opaque";
    EXPECT_EQ(number->Find("root")->rectTransform()->anchoredPosition(), Vec2(0, 0)) << "and back in place";
    // The node is the same one, so this show has to undo the last: crit goes off, block comes on
    // and the second digit disappears.
    ui->ShowDamage(0x1000, 7);
    EXPECT_EQ(Root()->children()[0], number) << "reused from the cache";
    EXPECT_TRUE(number->Find("root/block")->activeSelf());
    EXPECT_FALSE(number->Find("root/crit")->activeSelf());
    EXPECT_THAT(Digits(number, "root/nums"), testing::ElementsAre("d_7"));
}

TEST_F(EntityUIMgrTest, EveryPartOfAShowingNumberIsOnALayerThatTheUICameraDraws) {
    const Camera* camera = UIMgr::uiCanvas()->drawCamera();
    ASSERT_TRUE(camera);
    // If the camera drew layer 0, the loop below would pass even for numbers still on that layer.
    ASSERT_FALSE(camera->DrawsLayer(0)) << "the fixture's UI camera must not draw the templates' own layer";
    EXPECT_TRUE(camera->DrawsLayer(Root()->layer()));
    ui->ShowDamage(0x800, 12);
    ui->ShowCure(5);
    ui->ShowDodge();
    ASSERT_EQ(Root()->childCount(), 3);
    for (Node* number : Root()->children()) {
        for (Graphic* graphic : number->GetComponentsInChildren<Graphic>(true)) {
            EXPECT_TRUE(camera->DrawsLayer(graphic->node()->layer())) << graphic->node()->name();
        }
    }
}

TEST_F(EntityUIMgrTest, FiveNumbersCapDamageButNotCuresOrDodgesAndTheHallShowsNone) {
    ui->ShowDamage(2, 0);
    EXPECT_EQ(Root()->childCount(), 0) << "a damage of 0 shows nothing";
    ui->ShowCure(0);
    ASSERT_EQ(Root()->childCount(), 1) << "a cure of 0 shows";
    EXPECT_THAT(Digits(Root()->children()[0], "root/nums"), testing::ElementsAre("d_0"));
    // The cure already takes one of the five places, so four hits fit and the last two are
    // dropped. Cures count towards the cap without being stopped by it.
    for (int hit = 0; hit < 6; ++hit) ui->ShowDamage(2, 10);
    EXPECT_EQ(Root()->childCount(), 5);
    ui->ShowDodge();
    ui->ShowCure(3);
    EXPECT_EQ(Root()->childCount(), 7);
    BtleScene::sceneType = 2;
    ui->ShowCure(3);
    ui->ShowDodge();
    EXPECT_EQ(Root()->childCount(), 7);
}

TEST_F(EntityUIMgrTest, RemovingTheEntityDestroysItsPlayingNumbersAndClearingDestroysTheIdleOnes) {
    ui->ShowDamage(2, 10);
    ui->ShowDodge();
    EntityMgr::Instance().RemoveEntity(hero);
    // 3000 ms is longer than the 2500 ms after which the first test finds its number parked, so a
    // count of 0 can't just mean that the tweens are still running.
    Advance(3000ms);
    EXPECT_EQ(EntityUICacheMgr::IdleCount(EntityUIType::DmgUI), 0u) << "destroyed with the root, never parked";
    EXPECT_EQ(EntityUICacheMgr::IdleCount(EntityUIType::DodgeUI), 0u);
    Entity* other = Get(Load(2, 1001));
    other->uiMgr()->ShowDamage(2, 10);
    Advance(3000ms);
    EXPECT_EQ(EntityUICacheMgr::IdleCount(EntityUIType::DmgUI), 1u);
    EntityMgr::Instance().Clear();
    EXPECT_EQ(EntityUICacheMgr::IdleCount(EntityUIType::DmgUI), 0u);
}

}  // namespace
}  // namespace stage
