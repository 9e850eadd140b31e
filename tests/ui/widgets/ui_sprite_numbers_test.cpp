/*
 * Checks that a number is drawn as one sprite image per digit, and that images left over from a
 * longer number are switched off but kept. The fixture builds a row with a single digit image,
 * SetNumber changes what the row shows, and Shown() reads back the sprite names of the active
 * images in their order.
 */
#include "ui/widgets/ui_sprite_numbers.h"

#include <gmock/gmock.h>

#include "platform/scene/node.h"
#include "support/engine_test.h"
#include "ui/support/digit_atlas.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_layout_group.h"

namespace stage {
namespace {

using testing::ElementsAre;

class UISpriteNumbersTest : public EngineTest {
protected:
    UISpriteNumbersTest() {
        Node* row = Node::CreateRect("Nums");
        row->AddComponent<UIHorizontalLayoutGroup>();
        Node* digit = Node::CreateRect("d", row);
        numbers = row->AddComponent<UISpriteNumbers>();
        auto* image = digit->AddComponent<UIImage>();
        image->SetAtlas(Digits());
        numbers->tmpImg = image;
        numbers->prefix = "n_";
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& image : numbers->images()) {
            if (image->node()->activeSelf()) names.push_back(image->spriteName());
        }
        return names;
    }
    UISpriteNumbers* numbers = nullptr;
};

TEST_F(UISpriteNumbersTest, OneImageADigitMostSignificantFirstAndShorterNumbersOnlyDisable) {
    numbers->SetNumber(123);
    EXPECT_THAT(Shown(), ElementsAre("n_1", "n_2", "n_3"));
    numbers->SetNumber(7);
    EXPECT_THAT(Shown(), ElementsAre("n_7"));
    EXPECT_EQ(numbers->images().size(), 3u) << "never destroyed";
    numbers->SetNumber(100);
    EXPECT_THAT(Shown(), ElementsAre("n_1", "n_0", "n_0"));
    // A negative number is not split into digits: -5 gives one image whose name is the prefix plus
    // the whole text.
    numbers->SetNumber(-5);
    EXPECT_THAT(Shown(), ElementsAre("n_-5"));
    // The name is changed behind the widget's back, so a SetNumber that did its work again would
    // show as n_-5.
    numbers->images()[0]->SetSpriteName("other");
    numbers->SetNumber(-5);
    EXPECT_THAT(Shown(), ElementsAre("other")) << "the same value twice does nothing";
}

}  // namespace
}  // namespace stage
