#include "ui/widgets/ui_fill_widgets.h"

#include <gmock/gmock.h>

#include "base/time/time_mgr.h"
#include "platform/canvas/vertex_helper.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "support/engine_test.h"
#include "ui/atlas/tp_atlas.h"
#include "ui/support/ui_fixture.h"
#include "ui/widgets/ui_image.h"
#include "ui/widgets/ui_layout_group.h"
#include "ui/widgets/ui_mesh_effects.h"
#include "ui/window/ui_behaviour.h"

namespace stage {
namespace {

using testing::ElementsAre;

// The digits "n_-9" to "n_9" and "other".
std::shared_ptr<TPAtlas> Digits() {
    auto atlas = std::make_shared<TPAtlas>();
    atlas->SetAtlasName("Digits");
    atlas->SetOrgAtlasName("Digits");
    std::vector<std::string> names{"other"};
    for (int digit = -9; digit <= 9; ++digit) names.push_back("n_" + std::to_string(digit));
    for (const std::string& name : names) {
        auto sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
        sprite->SetName(name);
        atlas->spriteList().push_back({name, sprite, 0});
    }
    return atlas;
}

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
    numbers->SetNumber(-5);
    EXPECT_THAT(Shown(), ElementsAre("n_-5"));
    numbers->images()[0]->SetSpriteName("other");
    numbers->SetNumber(-5);
    EXPECT_THAT(Shown(), ElementsAre("other")) << "the same value twice does nothing";
}

constexpr const char* WINDOW = R"({"nodes": [
  {"name": "F", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   "components": {"Canvas": {}, "UIBehaviour": {}}},
  {"name": "bar", "parent": 0, "rect": {"sizeDelta": [100, 10]}, "components": {"UIImage": {"type": "Filled"}}},
  {"name": "plain", "parent": 0, "rect": {"sizeDelta": [5, 5]}}
]})";

class UIAutoFillTest : public UIFixture {
protected:
    UIAutoFillTest() {
        Window("F", WINDOW);
        Start();
        window = Create("F");
        Run("UIMgr.ShowUI('F', true, -1, -1)");
        bar = window->FindChildUI("bar")->GetComponent<UIImage>();
        TimeMgr::_OnSysHeartBeat({1700000000, 0});
    }
    UIBehaviour* window = nullptr;
    UIImage* bar = nullptr;
};

TEST_F(UIAutoFillTest, TheBarEmptiesOverItsTimeAndItsFunctionMayBeginTheNextFill) {
    const int64_t now = TimeMgr::serverSecond();
    Run("function done() note('done') if count('done') == 1 then win('F'):Image_AutoFill4TimeStamp('bar', " +
        std::to_string(now) + ", " + std::to_string(now + 4) + ", true, done) end end");
    Run("win('F'):Image_AutoFill4TimeStamp('bar', " + std::to_string(now) + ", " + std::to_string(now + 2) +
        ", false, done)");
    Advance(std::chrono::milliseconds(1000));
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    Advance(std::chrono::milliseconds(1100));
    EXPECT_EQ(Calls("done"), 1);
    auto* fill = bar->node()->GetComponent<UIAutoFillMount>();
    EXPECT_TRUE(fill->isAutoFill()) << "the fill begun from the function survives";
    Advance(std::chrono::milliseconds(1000));
    EXPECT_NEAR(bar->fillAmount(), 0.775f, 0.02f) << "reversed: it fills, three seconds of four in";
    Advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(Calls("done"), 2);

    // Begun after its end: at once, with its function; a node without an image logs.
    Run("win('F'):Image_AutoFill4TimeStamp('bar', 100, 200, false, done)");
    Advance(1);
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(Calls("done"), 3);
    window->Image_AutoFill4TimeStamp("plain", 1, 2, false, {});
    ExpectErrors({"UIImage is missing!"});
    window->UISpriteNums_SetNum("plain", 3);
    ExpectErrors({"UISpriteNums_SetNum error, ui[F:plain] missing component <UISpriteNumbers>! "});
}

class UIMeshEffectsTest : public EngineTest {
protected:
    static std::vector<Rgba8> Colors(const VertexHelper& mesh) {
        std::vector<Rgba8> colors;
        for (const Vertex& vertex : mesh.vertices()) colors.push_back(vertex.color);
        return colors;
    }
};

TEST_F(UIMeshEffectsTest, GradientsColourTheStartEdgeOfEachQuadOrBlendAcrossTheMesh) {
    Node* node = Node::CreateRect("g");
    node->rectTransform()->SetSizeDelta({20, 10});
    auto* effect = node->AddComponent<UIGradientColor>();
    effect->gradient = Gradient({{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 1)}});
    const Rgba8 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{};
    VertexHelper mesh;
    mesh.AddRect({-10, -5}, {0, 5}, {0, 0}, {1, 1}, white);
    mesh.AddRect({0, -5}, {10, 5}, {0, 0}, {1, 1}, white);

    effect->mGradientDirection = GradientDirection::Horizontal;
    VertexHelper self = mesh;
    effect->ModifyMesh(self);
    EXPECT_THAT(Colors(self), ElementsAre(red, red, blue, blue, red, red, blue, blue)) << "the left edge of each";

    effect->mGradientMode = GradientMode::TextAll;
    VertexHelper all = mesh;
    effect->ModifyMesh(all);
    EXPECT_EQ(all.vertices()[0].color, red);
    EXPECT_EQ(all.vertices()[3].color, (Rgba8{128, 0, 128, 255})) << "halfway across the whole mesh";
    EXPECT_EQ(all.vertices()[6].color, blue);

    effect->mGradientMode = GradientMode::RectSize;
    VertexHelper rect = mesh;
    effect->ModifyMesh(rect);
    EXPECT_EQ(rect.vertices()[0].color, blue) << "the rectangle's horizontal blend starts at the right";
    EXPECT_EQ(rect.vertices()[6].color, red);

    VertexHelper empty;
    effect->ModifyMesh(empty);
    EXPECT_TRUE(empty.vertices().empty());
}

TEST_F(UIMeshEffectsTest, AMirrorSqueezesTheMeshIntoOneHalfAndCopiesItIntoTheOther) {
    Node* node = Node::CreateRect("m");
    node->rectTransform()->SetSizeDelta({20, 10});
    node->AddComponent<Image>();
    auto* mirror = node->AddComponent<Mirror>();
    VertexHelper mesh;
    mesh.AddRect({-10, -5}, {10, 5}, {0, 0}, {1, 1}, Rgba8{});
    mirror->ModifyMesh(mesh);
    ASSERT_EQ(mesh.vertices().size(), 12u);
    EXPECT_EQ(mesh.indices().size(), 12u);
    float least = 100, most = -100;
    for (size_t at = 0; at < 6; ++at) most = std::max(most, mesh.vertices()[at].position.x);
    for (size_t at = 6; at < 12; ++at) least = std::min(least, mesh.vertices()[at].position.x);
    EXPECT_EQ(most, 0) << "the original fills the left half";
    EXPECT_EQ(least, 0) << "the copy the right half";
    EXPECT_EQ(mesh.vertices()[6].uv0, mesh.vertices()[5].uv0) << "the same texels, mirrored";

    VertexHelper big;
    for (int quad = 0; quad < 1366; ++quad) big.AddRect({0, 0}, {1, 1}, {0, 0}, {1, 1}, Rgba8{});
    big.AddTriangle(0, 1, 2);
    ASSERT_GT(big.indices().size(), 8192u);
    const size_t before = big.vertices().size();
    mirror->ModifyMesh(big);
    EXPECT_EQ(big.vertices().size(), before) << "too large: left alone";
}

}  // namespace
}  // namespace stage
