/*
 * Tests sprite animation by numbered names, the agent that looks a name up in an atlas, and two
 * components that scroll a texture. The engine advances in fixed steps of a sixtieth of a second,
 * so a rate turns into an exact count of frames. Make sets the fields on an inactive node and then
 * activates it, so the animation starts with its settings in place. Run steps the frames and
 * collects the names that appear.
 */
#include "ui/widgets/tp_frame_anim.h"

#include <gmock/gmock.h>

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "services/shader_mgr.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Builds count + 1 sprites, as the loop includes its upper bound: Coins(9) holds coin_0 to coin_9.
// Their texture is null, since the tests look at names and identity, not at pixels.
std::shared_ptr<TPAtlas> Coins(int count) {
    auto atlas = std::make_shared<TPAtlas>();
    atlas->SetAtlasName("Coins");
    atlas->SetOrgAtlasName("Coins");
    for (int index = 0; index <= count; ++index) {
        auto sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
        sprite->SetName("coin_" + std::to_string(index));
        atlas->spriteList().push_back({sprite->name(), sprite, 0});
    }
    return atlas;
}

class FrameAnimTest : public EngineTest {
protected:
    FrameAnimTest() : EngineTest(1.0 / 60) {}

    // Overwrites node, renderer and agent, so a test that calls it twice destroys the earlier node
    // first, while it still has the pointer.
    SpriteAnim* Make(int begin, int end, TPFrameAnim::PlayType type = TPFrameAnim::PlayType::Loop) {
        node = Node::Create("Coin");
        node->SetActive(false);
        renderer = node->AddComponent<SpriteRenderer>();
        agent = node->AddComponent<SpriteRendererAgent>();
        agent->SetAtlas(Coins(9));
        auto* anim = node->AddComponent<SpriteAnim>();
        anim->prefix = "coin_", anim->beginIndex = begin, anim->endIndex = end, anim->playType = type;
        node->SetActive(true);
        return anim;
    }
    // No sprite reads as an empty name, which is how a range without frames appears in Run.
    std::string Shown() const { return renderer->sprite ? renderer->sprite->name() : ""; }
    /// The frame shown after each of `frames` engine frames, whenever it changed.
    std::vector<std::string> Run(int frames) {
        // The sprite shown before the first frame opens the list, so back() is valid even if
        // nothing changes.
        std::vector<std::string> shown{Shown()};
        for (int frame = 0; frame < frames; ++frame) {
            Advance();
            if (Shown() != shown.back()) shown.push_back(Shown());
        }
        return shown;
    }

    Node* node = nullptr;
    SpriteRenderer* renderer = nullptr;
    SpriteRendererAgent* agent = nullptr;
};

TEST_F(FrameAnimTest, TenFramesASecondChangeEverySixthFrameAtSixty) {
    auto* anim = Make(1, 3);
    EXPECT_THAT(anim->spriteNames(), ElementsAre("coin_1", "coin_2", "coin_3"));
    EXPECT_EQ(Shown(), "coin_1");
    int changedAt = 0;
    // At ten a second a sprite lasts 0.1 s, or 6 frames of 1/60 s. The search ends at the first
    // change, and changedAt stays 0 if none comes within 7 frames.
    for (int frame = 1; frame <= 7 && !changedAt; ++frame) {
        Advance();
        if (Shown() != "coin_1") changedAt = frame;
    }
    EXPECT_EQ(changedAt, 6);
}

TEST_F(FrameAnimTest, ALoopCyclesAndAOnceSequenceRestsOnTheFirstFrame) {
    Make(1, 3);
    // 42 frames hold seven changes, which with the starting sprite makes eight names.
    EXPECT_THAT(Run(6 * 7),
                ElementsAre("coin_1", "coin_2", "coin_3", "coin_1", "coin_2", "coin_3", "coin_1", "coin_2"));
    DestroyImmediate(node);
    auto* once = Make(1, 4, TPFrameAnim::PlayType::Once);
    // coin_4 is not expected to appear: from coin_3 the sequence goes back to coin_1 and stops
    // there, well within the 36 frames.
    EXPECT_THAT(Run(6 * 6), ElementsAre("coin_1", "coin_2", "coin_3", "coin_1"));
    EXPECT_EQ(once->playState(), TPFrameAnim::PlayState::Stop);
    DestroyImmediate(node);
    auto* single = Make(5, 5, TPFrameAnim::PlayType::Once);
    EXPECT_THAT(Run(20), ElementsAre("coin_5"));
    EXPECT_EQ(single->playState(), TPFrameAnim::PlayState::Stop);
    DestroyImmediate(node);
    // A begin above the end yields no names and no sprite, and must not log an error either.
    auto* none = Make(3, 2);
    EXPECT_THAT(none->spriteNames(), IsEmpty());
    EXPECT_THAT(Run(20), ElementsAre(""));
    EXPECT_THAT(TakeErrors(), IsEmpty());
}

TEST_F(FrameAnimTest, DisablingShowsTheFirstFrameAndEnablingRestartsAfterOneInterval) {
    auto* anim = Make(1, 5);
    // Frames 6 and 12 bring coin_2 and coin_3, and frame 13 starts a third interval. If that
    // remainder were kept, the change after enabling would come at frame 5 instead of 6.
    Advance(13);
    EXPECT_EQ(Shown(), "coin_3");
    anim->SetEnabled(false);
    EXPECT_EQ(Shown(), "coin_1");
    anim->SetEnabled(true);
    Advance(5);
    EXPECT_EQ(Shown(), "coin_1");
    Advance();
    EXPECT_EQ(Shown(), "coin_2");
}

TEST_F(FrameAnimTest, NoFramesASecondNeverSteps) {
    node = Node::Create("Coin");
    node->SetActive(false);
    renderer = node->AddComponent<SpriteRenderer>();
    node->AddComponent<SpriteRendererAgent>()->SetAtlas(Coins(3));
    auto* anim = node->AddComponent<SpriteAnim>();
    // playFrames has to be 0 before the node becomes active, and Make has no parameter for it, so
    // the setup is repeated here.
    anim->prefix = "coin_", anim->beginIndex = 0, anim->endIndex = 3, anim->playFrames = 0;
    node->SetActive(true);
    EXPECT_THAT(Run(30), ElementsAre("coin_0"));
}

TEST_F(FrameAnimTest, TheAgentSkipsTheNameItShowsAndReportsWhatItCannotShow) {
    Make(1, 1);
    auto* shown = renderer->sprite.get();
    agent->SetSpriteName("coin_1");
    EXPECT_EQ(renderer->sprite.get(), shown);
    agent->SetSpriteName("coin_7");
    EXPECT_EQ(Shown(), "coin_7");
    // A name the atlas lacks clears the sprite. The three errors below come, in order, from this
    // name, the empty name and a lookup without an atlas.
    agent->SetSpriteName("gem");
    EXPECT_EQ(renderer->sprite, nullptr);
    agent->SetSpriteName("");
    agent->SetAtlas(nullptr);
    EXPECT_EQ(agent->atlasName(), "");
    agent->SetSpriteName("coin_1");
    ExpectErrors({"[SpriteRendererAgent] Sprite[-->gem] is not exist or null",
                  "[SpriteRendererAgent] SpriteName is null or empty!",
                  "[SpriteRendererAgent] SetSprite[name = coin_1] failed, atlas is null!"});
}

TEST_F(FrameAnimTest, TheRawImageTextureRepeatsATexelAUnitAndScrollsAlongItsDirection) {
    // This local node hides the fixture's member, which stays null in this test.
    Node* node = Node::CreateRect("Water");
    node->rectTransform()->SetSizeDelta({64, 32});
    auto* image = node->AddComponent<RawImage>();
    image->SetTexture(std::make_shared<Texture>(Pixels({32, 8})));
    auto* mover = node->AddComponent<MoveUVRect>();
    mover->loopTime = 2, mover->direction = {1, 0};
    // The fields were set after the component was added, so it is switched off and on to start
    // again with them.
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    // The size is divided by the texture's: 64 / 32 = 2 across and 32 / 8 = 4 up.
    EXPECT_EQ(image->uvRect().width, 2);
    EXPECT_EQ(image->uvRect().height, 4);
    // 60 frames are 1 s, half of the loop time of 2, hence 0.5. With 90 more, 2.5 s / 2 = 1.25.
    Advance(60);
    EXPECT_NEAR(image->uvRect().x, 0.5f, 1e-4);
    Advance(90);
    EXPECT_NEAR(image->uvRect().x, 0.25f, 1e-3) << "1.25 wraps into [0, 1)";
    EXPECT_EQ(image->uvRect().y, 0);
}

TEST_F(FrameAnimTest, TheScrollingSpriteTakesAMaterialWithItsSpeedsAndHandsItBack) {
    Node* node = Node::Create("Cloud");
    auto* sprites = node->AddComponent<SpriteRenderer>();
    sprites->sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
    auto* uv = node->AddComponent<SpriteUVAnim>();
    uv->speed = {2, 3};
    Advance();
    ASSERT_NE(sprites->sharedMaterial, nullptr);
    EXPECT_EQ(sprites->sharedMaterial->shaderName(), "Game/Sprites/Sprites-UV");
    EXPECT_EQ(sprites->sharedMaterial->GetFloat(ShaderMgr::ID_SPEEDY), 3);
    // Taken before the node is destroyed, because sprites must not be used after that.
    auto material = sprites->sharedMaterial;
    DestroyImmediate(node);
    EXPECT_EQ(ShaderMgr::GetMaterial("Game/Sprites/Sprites-UV"), material) << "handed back for reuse";
}

}  // namespace
}  // namespace stage
