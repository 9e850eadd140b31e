/*
 * Tests widgets that show numbers, play sprite sequences, drive an image's fill or rework a mesh.
 * Most component tests set the fields on an inactive node, activate it, step frames and read the
 * image back, while the timed fill is started from script against the server clock. The mesh tests
 * run no frames: they pass a mesh to ModifyMesh or let an image rebuild its geometry. They then
 * pick vertices by index, so they depend on the order in which vertices are written.
 */
#include "ui/widgets/ui_fill_widgets.h"

#include <gmock/gmock.h>

#include <set>

#include "base/time/time_mgr.h"
#include "platform/canvas/image.h"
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
    // The negative names are needed because the sign belongs to the digit's sprite: -5 asks for
    // n_-5, not for a minus followed by n_5.
    for (int digit = -9; digit <= 9; ++digit) names.push_back("n_" + std::to_string(digit));
    for (const std::string& name : names) {
        auto sprite = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
        sprite->SetName(name);
        atlas->spriteList().push_back({name, sprite, 0});
    }
    return atlas;
}

// The row starts with a single image, handed over as tmpImg, so the further images that 123 needs
// can only come from the component itself.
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
        // Spare images stay in the list but inactive, so they are skipped: 7 after 123 gives one
        // name from three images.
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
    // Growing again switches the spare images back on, and the zeros must show as digits of their
    // own.
    numbers->SetNumber(100);
    EXPECT_THAT(Shown(), ElementsAre("n_1", "n_0", "n_0"));
    numbers->SetNumber(-5);
    EXPECT_THAT(Shown(), ElementsAre("n_-5"));
    // The sprite is changed without the component knowing. If SetNumber did its work again for -5,
    // it would put n_-5 back.
    numbers->images()[0]->SetSpriteName("other");
    numbers->SetNumber(-5);
    EXPECT_THAT(Shown(), ElementsAre("other")) << "the same value twice does nothing";
}

class UIImageAnimTest : public EngineTest {
protected:
    // With 1/60 s a frame, a playFrames of 10 means a change every sixth frame.
    UIImageAnimTest() : EngineTest(1.0 / 60) {}

    UIImageAnim* Make(int begin, int end, int frames) {
        Node* node = Node::CreateRect("Anim");
        // The node stays inactive until the fields are set, so the animation finds the prefix,
        // range and rate when it becomes active.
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
        // The name before the first frame opens the list, so a list of one entry means that the
        // sprite did not change at all.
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
    // Thirty frames hold five changes, which makes six names with the first.
    EXPECT_THAT(Run(6 * 5), ElementsAre("n_1", "n_2", "n_3", "n_1", "n_2", "n_3"));
    // The run ended on n_3, so n_1 below can only come from deactivation. A name can still be set
    // by hand on the inactive node afterwards.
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
    // Four ways to hold still: a rate of zero, a negative rate, a begin above the end, which shows
    // no sprite, and a range of one, which has nothing to step to even at 60 a second.
    for (const Case& c : {Case{1, 3, 0, "n_1"}, Case{1, 3, -5, "n_1"}, Case{5, 2, 10, ""}, Case{4, 4, 60, "n_4"}}) {
        auto* anim = Make(c.begin, c.end, c.frames);
        EXPECT_THAT(Run(120), ElementsAre(c.shown)) << c.begin << ".." << c.end << " at " << c.frames;
        // The next case overwrites image, so this node is removed while anim still leads to it.
        DestroyImmediate(anim->node());
    }
}

class FillAmountFitterTest : public EngineTest {
protected:
    /// A bar of 100 by 10 filled from the left, with a knob below it.
    FillAmountFitter* Make(bool knobIsChild = true, bool withKnob = true) {
        Node* node = Node::CreateRect("Bar");
        node->SetActive(false);
        node->rectTransform()->SetSizeDelta({100, 10});
        bar = node->AddComponent<UIImage>();
        bar->SetType(ImageType::Filled);
        bar->SetFillMethod(FillMethod::Horizontal);
        bar->SetFillAmount(0.5f);
        // The extra Holder puts the knob two levels below the bar, where it is no direct child any
        // more.
        Node* holder = knobIsChild ? node : Node::CreateRect("Holder", node);
        knob = Node::CreateRect("Knob", holder)->rectTransform();
        knob->SetAnchorMin({0, 0});
        knob->SetAnchorMax({0, 0});
        auto* fitter = node->AddComponent<FillAmountFitter>();
        // Without this line followObject keeps its default, which is the case of the null error.
        if (withKnob) fitter->followObject = knob;
        node->SetActive(true);
        return fitter;
    }
    UIImage* bar = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(FillAmountFitterTest, TheKnobRidesTheFillEdgeAndOnlyADirectChildCanFollow) {
    Make();
    EXPECT_EQ(knob->anchorMin(), Vec2(0.5f));
    EXPECT_EQ(knob->anchorMax(), Vec2(0.5f));
    EXPECT_EQ(knob->anchoredPosition(), Vec2(0, 0)) << "placed once, at the half";
    // With the anchor in the middle of a bar 100 wide, the edge is at (0.9 - 0.5) * 100 = 40; an
    // empty bar has it at -50, the left end.
    bar->SetFillAmount(0.9f);
    EXPECT_NEAR(knob->anchoredPosition().x, 40, 1e-4);
    bar->SetFillAmount(0);
    EXPECT_NEAR(knob->anchoredPosition().x, -50, 1e-4);

    Make(false);
    Make(true, false);
    ExpectErrors({"The followObject must be child!, Path:Bar", "The followObject is null!, Path:Bar"});
    // bar and knob now come from the last Make, which set no follower, so the knob's anchors must
    // still be the 0 given when it was built.
    bar->SetFillAmount(0.2f);
    EXPECT_EQ(knob->anchorMin(), Vec2(0)) << "a refused follower is left alone";
}

class UIRandomFillAmountTest : public EngineTest {
protected:
    UIRandomFillAmount* Make(ImageType type, float speed) {
        Node* node = Node::CreateRect("Wander");
        node->SetActive(false);
        image = node->AddComponent<UIImage>();
        // The type has to be in place before activation: with Simple the component comes back
        // disabled, as the refusal test checks.
        image->SetType(type);
        auto* wander = node->AddComponent<UIRandomFillAmount>();
        wander->speed = speed;
        node->SetActive(true);
        return wander;
    }
    UIImage* image = nullptr;
};

TEST_F(UIRandomFillAmountTest, TheFillFallsFromFullThenWandersBetweenItsBoundsAtItsSpeed) {
    auto* wander = Make(ImageType::Filled, 1);
    // No frame has run yet, so activation alone must have filled the image and chosen the first
    // target.
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_GE(wander->target(), UIRandomFillAmount::MIN_FILLAMOUNT);
    EXPECT_LE(wander->target(), UIRandomFillAmount::MAX_FILLAMOUNT);
    Advance(5);
    EXPECT_NEAR(image->fillAmount(), 1 - 5 * STEP, 1e-4) << "one fill unit a second, downwards";
    while (image->fillAmount() > UIRandomFillAmount::MAX_FILLAMOUNT) Advance();
    // From there on it stays within the bounds, give or take a step, and keeps turning.
    int turns = 0;
    // Targets lie at or below MAX_FILLAMOUNT, so the fill has only fallen so far and the first
    // direction is -1.
    float last = image->fillAmount(), direction = -1;
    for (int frame = 0; frame < 1000; ++frame) {
        Advance();
        const float now = image->fillAmount();
        EXPECT_GE(now, UIRandomFillAmount::MIN_FILLAMOUNT - STEP);
        EXPECT_LE(now, UIRandomFillAmount::MAX_FILLAMOUNT + STEP);
        // The step is not shortened to land on a target, which is why the bounds above leave room
        // for one STEP.
        EXPECT_NEAR(std::abs(now - last), STEP, 1e-4);
        // The product is negative when the move goes against direction: a rise of STEP with
        // direction -1 gives -STEP and counts as one turn.
        if ((now - last) * direction < 0) ++turns, direction = -direction;
        last = now;
    }
    // Repeated turns show that a new target is chosen once one has been reached.
    EXPECT_GT(turns, 10);
}

TEST_F(UIRandomFillAmountTest, AnImageThatIsNotFilledIsRefusedAndNotDriven) {
    auto* wander = Make(ImageType::Simple, 1);
    ExpectErrors({"UIImage type is error：Wander"});
    EXPECT_FALSE(wander->enabled());
    // Half full is a value the component did not set, so finding it unchanged after ten frames
    // proves the image is left alone.
    image->SetFillAmount(0.5f);
    Advance(10);
    EXPECT_EQ(image->fillAmount(), 0.5f);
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
        // The server clock is set last, with the window already shown, and the test takes its
        // start time from it.
        TimeMgr::_OnSysHeartBeat({1700000000, 0});
    }
    UIBehaviour* window = nullptr;
    UIImage* bar = nullptr;
};

TEST_F(UIAutoFillTest, TheBarEmptiesOverItsTimeAndItsFunctionMayBeginTheNextFill) {
    const int64_t now = TimeMgr::serverSecond();
    // Only the first call starts another fill. The second call finds a count of 2, which ends the
    // chain.
    Run("function done() note('done') if count('done') == 1 then win('F'):Image_AutoFill4TimeStamp('bar', " +
        std::to_string(now) + ", " + std::to_string(now + 4) + ", true, done) end end");
    // Ends at now + 2. The fill started from done has the same start but ends at now + 4, so it
    // joins in about halfway.
    Run("win('F'):Image_AutoFill4TimeStamp('bar', " + std::to_string(now) + ", " + std::to_string(now + 2) +
        ", false, done)");
    Advance(std::chrono::milliseconds(1000));
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    // Together 2.1 s, just past the end of the first fill, so done has run and the reversed fill
    // is under way.
    Advance(std::chrono::milliseconds(1100));
    EXPECT_EQ(Calls("done"), 1);
    auto* fill = bar->node()->GetComponent<UIAutoFillMount>();
    EXPECT_TRUE(fill->isAutoFill()) << "the fill begun from the function survives";
    Advance(std::chrono::milliseconds(1000));
    // 3.1 s of 4 s have gone, and 3.1 / 4 = 0.775.
    EXPECT_NEAR(bar->fillAmount(), 0.775f, 0.02f) << "reversed: it fills, three seconds of four in";
    // At 4.1 s the second fill is over, so the bar must be exactly full and done called once more.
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
    // "plain" has no number component either, so the call logs the window and node names instead
    // of showing 3.
    window->UISpriteNums_SetNum("plain", 3);
    ExpectErrors({"UISpriteNums_SetNum error, ui[F:plain] missing component <UISpriteNumbers>! "});
}

class UIMeshEffectsTest : public EngineTest {
protected:
    // Returns the colours in vertex order, so that a test can match them to the corners of the
    // quads.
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
    // Two quads side by side cover the 20 wide rectangle. Each has four vertices, the first two on
    // its left edge and the last two on its right.
    mesh.AddRect({-10, -5}, {0, 5}, {0, 0}, {1, 1}, white);
    mesh.AddRect({0, -5}, {10, 5}, {0, 0}, {1, 1}, white);

    effect->mGradientDirection = GradientDirection::Horizontal;
    // ModifyMesh recolours the mesh it is given, so each mode gets a copy and starts from white.
    VertexHelper self = mesh;
    effect->ModifyMesh(self);
    EXPECT_THAT(Colors(self), ElementsAre(red, red, blue, blue, red, red, blue, blue)) << "the left edge of each";

    effect->mGradientMode = GradientMode::TextAll;
    VertexHelper all = mesh;
    effect->ModifyMesh(all);
    EXPECT_EQ(all.vertices()[0].color, red);
    // Vertex 3 is at x = 0, which is (0 + 10) / 20 = 0.5 of the mesh; half of 255 rounds to 128.
    EXPECT_EQ(all.vertices()[3].color, (Rgba8{128, 0, 128, 255})) << "halfway across the whole mesh";
    EXPECT_EQ(all.vertices()[6].color, blue);

    effect->mGradientMode = GradientMode::RectSize;
    VertexHelper rect = mesh;
    effect->ModifyMesh(rect);
    EXPECT_EQ(rect.vertices()[0].color, blue) << "the rectangle's horizontal blend starts at the right";
    EXPECT_EQ(rect.vertices()[6].color, red);

    // A mesh without vertices has no extent to blend over and must come back empty.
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
    // The quad's 4 vertices are unrolled to 6, one for each index, and the copy doubles them to
    // 12.
    ASSERT_EQ(mesh.vertices().size(), 12u);
    EXPECT_EQ(mesh.indices().size(), 12u);
    // Both start outside the mesh's range of -10 to 10, so the first vertex looked at replaces
    // them.
    float least = 100, most = -100;
    for (size_t at = 0; at < 6; ++at) most = std::max(most, mesh.vertices()[at].position.x);
    for (size_t at = 6; at < 12; ++at) least = std::min(least, mesh.vertices()[at].position.x);
    EXPECT_EQ(most, 0) << "the original fills the left half";
    EXPECT_EQ(least, 0) << "the copy the right half";
    EXPECT_EQ(mesh.vertices()[6].uv0, mesh.vertices()[5].uv0) << "the same texels, mirrored";

    VertexHelper big;
    // 1366 quads of 6 indices make 8196, just above 8192. The triangle below reuses vertices 0 to
    // 2, so it adds 3 indices and no vertex.
    for (int quad = 0; quad < 1366; ++quad) big.AddRect({0, 0}, {1, 1}, {0, 0}, {1, 1}, Rgba8{});
    big.AddTriangle(0, 1, 2);
    ASSERT_GT(big.indices().size(), 8192u);
    const size_t before = big.vertices().size();
    mirror->ModifyMesh(big);
    EXPECT_EQ(big.vertices().size(), before) << "too large: left alone";
}

// A sliced image of a 100-pixel sprite with borders of 20, its mirror's half of the mesh: the x (or y) values that
// its first half of vertices takes, and whether every triangle of the whole mesh still has an area.
struct MirroredSlices {
    // A set sorts and drops repeats, so what remains are the distinct edges of the slices in
    // rising order.
    std::set<float> half, copy;
    size_t vertices = 0;
    bool allTrianglesHaveArea = true;
};

// Builds the image with its mirror, reads the finished mesh along one axis, 0 for x and 1 for y,
// and removes the node again.
MirroredSlices MirrorSliced(Vec2 size, MirrorType type, int axis) {
    Node* node = Node::CreateRect("m");
    node->rectTransform()->SetSizeDelta(size);
    auto* image = node->AddComponent<Image>();
    image->SetSprite(std::make_shared<Sprite>(Texture::White(), Rect{0, 0, 100, 100}, Vec2(0.5f), 100, Vec4(20)));
    image->SetType(ImageType::Sliced);
    node->AddComponent<Mirror>()->SetMirrorType(type);
    // Builds the mesh at once instead of in a frame, so size, sprite, type and mirror must be set
    // before it.
    image->UpdateGeometry();
    // This refers to the image's own mesh, so the findings are copied into seen before the node is
    // destroyed.
    const std::vector<Vertex>& vertices = image->mesh().vertices();
    MirroredSlices seen;
    seen.vertices = vertices.size();
    // The first half of the list is the image's own part and the rest its copy. A quarter mirror
    // has four parts, so its test looks only at the count and the areas.
    for (size_t at = 0; at < vertices.size(); ++at) {
        (at < vertices.size() / 2 ? seen.half : seen.copy).insert(vertices[at].position[axis]);
        // The vertices are not shared, so three in a row form a triangle; two equal corners mean
        // that it has collapsed.
        if (at % 3 == 0 && at + 2 < vertices.size()) {
            const Vec3 a = vertices[at].position, b = vertices[at + 1].position, c = vertices[at + 2].position;
            if (a == b || b == c || a == c) seen.allTrianglesHaveArea = false;
        }
    }
    DestroyImmediate(node);
    return seen;
}

TEST_F(UIMeshEffectsTest, AMirroredSlicedImageKeepsItsBordersInItsHalfOrSharesTheHalfBetweenThem) {
    using testing::ElementsAre;
    // 200 wide: both borders fit in the left half of 100; the right border moves next to the centre.
    MirroredSlices wide = MirrorSliced({200, 100}, MirrorType::Horizontal, 0);
    // Three by three slices are 9 quads of 6 vertices, 54 in all, and the mirror doubles them.
    EXPECT_EQ(wide.vertices, 2u * 54);
    // The half runs from -100 to 0, so the left border ends at -80 and the right one begins at
    // -20.
    EXPECT_THAT(wide.half, ElementsAre(-100, -80, -20, 0));
    EXPECT_THAT(wide.copy, ElementsAre(0, 20, 80, 100));

    // 60 wide: the borders (40) exceed the half (30) and take 15 each; the collapsed middle column goes.
    MirroredSlices narrow = MirrorSliced({60, 100}, MirrorType::Horizontal, 0);
    // Two columns by three rows are left: 6 quads of 6 vertices make 36.
    EXPECT_EQ(narrow.vertices, 2u * 36);
    EXPECT_THAT(narrow.half, ElementsAre(-30, -15, 0));
    EXPECT_THAT(narrow.copy, ElementsAre(0, 15, 30));
    EXPECT_TRUE(narrow.allTrianglesHaveArea);

    // The same upwards: the upper half keeps the top edge where it is.
    MirroredSlices low = MirrorSliced({100, 60}, MirrorType::Vertical, 1);
    // Upwards the image's own half is the positive one, so the signs are the other way round than
    // in the horizontal case.
    EXPECT_THAT(low.half, ElementsAre(0, 15, 30));
    EXPECT_THAT(low.copy, ElementsAre(-30, -15, 0));
    MirroredSlices tall = MirrorSliced({100, 200}, MirrorType::Vertical, 1);
    // The half is 100 high and holds both borders of 20, with 60 between them.
    EXPECT_THAT(tall.half, ElementsAre(0, 20, 80, 100));

    // A quarter: the upper left quarter and three copies of it.
    MirroredSlices quarter = MirrorSliced({60, 60}, MirrorType::Quarter, 0);
    // Half of 60 is 30 in both directions, less than the 40 of two borders, so each quarter keeps
    // 4 quads of 6 vertices.
    EXPECT_EQ(quarter.vertices, 4u * 24) << "a middle row and column collapsed: 4 of 9 quads are left";
    EXPECT_TRUE(quarter.allTrianglesHaveArea);
}

}  // namespace
}  // namespace stage
