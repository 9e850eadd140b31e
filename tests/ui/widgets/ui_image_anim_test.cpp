/*
 * Steps an image through numbered atlas sprites at a fixed 1/60 s a frame and compares the names
 * it shows. Make builds the node and keeps its image in a member that Run then samples, so Make
 * has to come first.
 */
#include "ui/widgets/ui_image_anim.h"

#include <gmock/gmock.h>

#include "platform/scene/node.h"
#include "support/engine_test.h"
#include "ui/support/digit_atlas.h"
#include "ui/widgets/ui_image.h"

namespace stage {
namespace {

using testing::ElementsAre;

class UIImageAnimTest : public EngineTest {
protected:
    UIImageAnimTest() : EngineTest(1.0 / 60) {}

    // The node stays inactive until the four fields are set, so that it comes alive with its whole
    // range known.
    UIImageAnim* Make(int begin, int end, int frames) {
        Node* node = Node::CreateRect("Anim");
        node->SetActive(false);
        image = node->AddComponent<UIImage>();
        image->SetAtlas(Digits());
        auto* anim = node->AddComponent<UIImageAnim>();
        anim->prefix = "n_", anim->beginIndex = begin, anim->endIndex = end, anim->playFrames = frames;
        node->SetActive(true);
        return anim;
    }
    /// The sprite shown after each of `frames` frames, whenever it changed.
    std::vector<std::string> Run(int frames) {
        // Starts with the sprite shown before any frame passes, so a still image gives exactly one
        // entry.
        std::vector<std::string> shown{image->spriteName()};
        for (int frame = 0; frame < frames; ++frame) {
            Advance();
            if (image->spriteName() != shown.back()) shown.push_back(image->spriteName());
        }
        return shown;
    }
    UIImage* image = nullptr;
};

TEST_F(UIImageAnimTest, TheImageStepsThroughItsNumberedSpritesAndLoops) {
    auto* anim = Make(1, 3, 10);
    EXPECT_THAT(anim->spriteNames(), ElementsAre("n_1", "n_2", "n_3"));
    // At 10 sprites a second a sprite lasts 6 of the 60 frames; 30 frames make five changes after
    // the first name.
    EXPECT_THAT(Run(6 * 5), ElementsAre("n_1", "n_2", "n_3", "n_1", "n_2", "n_3"));
    anim->node()->SetActive(false);
    EXPECT_EQ(image->spriteName(), "n_1") << "stopped on its first frame";
    anim->SetSpriteName("n_7");
    EXPECT_EQ(image->spriteName(), "n_7");
}

TEST_F(UIImageAnimTest, NoFrameRateOrNoFramesHoldStillWithoutErrors) {
    struct Case {
        int begin, end, frames;
        const char* shown;
    };
    // 5..2 is an empty range and shows no name; 4..4 has one sprite, so no rate can change it.
    for (const Case& c : {Case{1, 3, 0, "n_1"}, Case{1, 3, -5, "n_1"}, Case{5, 2, 10, ""}, Case{4, 4, 60, "n_4"}}) {
        auto* anim = Make(c.begin, c.end, c.frames);
        EXPECT_THAT(Run(120), ElementsAre(c.shown)) << c.begin << ".." << c.end << " at " << c.frames;
        DestroyImmediate(anim->node());
    }
}

}  // namespace
}  // namespace stage
