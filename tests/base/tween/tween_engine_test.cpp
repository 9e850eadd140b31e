/*
 * Runs the Kinetra tween engine on a stepped engine and checks how tweens are pooled, stepped,
 * completed and cancelled, and what each kind writes to its target. A tween is a KnDescr record in
 * a slot of a shared pool; factories such as value and moveLocalX start one at once, while
 * options() gives a record to set up and pass to pushNewTween. Each frame steps the running tweens
 * first and then runs the completions of those that ended. Most tests start tweens, advance by
 * frames of 20 ms and compare the target or the order of the recorded calls. The last group does
 * the same with Lua functions as completions.
 */
#include "base/tween/tween_engine.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/tween/tween_targets.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/engine/clock.h"
#include "platform/lua/lua.h"
#include "platform/math/rotation.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/text.h"
#include "support/engine_test.h"

namespace stage {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Stand-ins for the canvas's widgets, as the tween kinds see them.
class TestImage : public Component, public ITweenImage {
public:
    Color color;
    float fill = 0;
    Color tweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
    float fillAmount() const override { return fill; }
    // Clamped to 0 to 1, so a tween that overshoots cannot push the fill out of range.
    void SetFillAmount(float amount) override { fill = std::clamp(amount, 0.f, 1.f); }
    void SetTweenSprite(std::shared_ptr<Sprite> s) override { sprite = std::move(s); }
    std::shared_ptr<Sprite> sprite;
};

class TestText : public Component, public ITweenText {
public:
    Color color;
    Color tweenColor() const override { return color; }
    void SetTweenColor(const Color& c) override { color = c; }
};

// Gives every test a plain node, a rect node and a list in which completions leave their names.
class KinetraTest : public EngineTest {
protected:
    KinetraTest() {
        // Kinetra is static, so its state is shared between tests. The test of the first ids
        // depends on starting from an empty pool with the count at its beginning.
        Kinetra::init();
        node = Node::Create("target");
        rect = Node::CreateRect("panel");
    }

    /// A value tween from 0 to 1 over `time`, recording the order of its completion in `done`.
    KnDescr& Value(const std::string& name, float time) {
        // The setter does nothing because these tests care only about the completion. The returned
        // record can be changed further, and a later setOnComplete replaces the recording one.
        return Kinetra::value(
                   node, [](float) {}, 0, 1, time)
            .setOnComplete([this, name] { done.push_back(name); });
    }

    Node* node;
    Node* rect;
    std::vector<std::string> done;
};

TEST_F(KinetraTest, IdsJoinTheSlotAndTheCountOfStartedTweens) {
    // The id is the count of started tweens times 65536 plus the slot: the first tween is count 1
    // in slot 0, the second count 2 in slot 1.
    EXPECT_EQ(Value("a", 1).id(), 65536);
    EXPECT_EQ(Value("b", 1).id(), 2 * 65536 + 1);
}

TEST_F(KinetraTest, AFullPoolLogsAndHandsOutAnInertRecordUntilASlotIsFreed) {
    std::vector<int> ids;
    // The pool made by init() without arguments takes 399 running tweens, so the next one finds no
    // slot.
    for (int i = 0; i < 399; ++i) ids.push_back(Value("x", 10).id());
    // The inert record still accepts chained setters, so callers need not check for a full pool
    // before they configure a tween.
    KnDescr& inert = Value("late", 0.01f).setEaseInBack().setDelay(1);
    ExpectErrors(
        {"Kinetra - You have run out of available spaces for tweening. To avoid this error increase the "
         "number of spaces to available for tweening when you initialize the Kinetra class ex: "
         "Kinetra.init( 800 );"});
    EXPECT_EQ(inert.id(), -1);
    Advance(3);
    EXPECT_THAT(done, testing::IsEmpty());

    // Any freed slot will do, here one from the middle of the pool.
    Kinetra::cancel(ids[123]);
    EXPECT_GT(Value("now", 1).id(), 0);
    EXPECT_EQ(Kinetra::tweensRunning(), 399);
}

TEST_F(KinetraTest, NoLiveTweenHasTheIdZeroEvenAfterTheCountWraps) {
    // A count of 32768 times 65536 no longer fits a positive int, so the count has to start over
    // before that. It must also skip 0, since count 0 in slot 0 would give the id 0. 32770 rounds
    // go just past that point.
    for (int i = 0; i < 32770; ++i) {
        const int id = Value("x", 1).id();
        ASSERT_GT(id, 0);
        Kinetra::cancel(id);
    }
}

TEST_F(KinetraTest, CancelIgnoresIdsOfNoRunningTween) {
    const int id = Value("a", 0.02f).id();
    Advance();
    EXPECT_THAT(done, ElementsAre("a"));
    const int next = Value("b", 1).id();
    // These are the id of an inert record, two ids whose slots lie beyond the 399 running tweens,
    // and the id of the finished tween. The last one names a slot that is free to be taken again,
    // so the count in the id has to tell the old tween from the new.
    for (int stale : {-1, 400, 65536 + 401, id}) Kinetra::cancel(stale);
    EXPECT_EQ(Kinetra::tweensRunning(), 1);
    Kinetra::cancel(next);
    EXPECT_EQ(Kinetra::tweensRunning(), 0);
}

TEST_F(KinetraTest, CompletionsRunAfterEveryTweenOfTheFrameHasStepped) {
    std::vector<std::string> order;
    Kinetra::value(
        node, [&](float) { order.push_back("step a"); }, 0, 1, 0.02f)
        .setOnComplete([&] { order.push_back("done a"); });
    Kinetra::value(
        node, [&](float) { order.push_back("step b"); }, 0, 1, 1);
    Advance();
    // Completing "a" as soon as it stepped would put "done a" before "step b". Completions can
    // therefore rely on every target having its value for this frame.
    EXPECT_THAT(order, ElementsAre("step a", "step b", "done a"));
}

TEST_F(KinetraTest, ATweenCancelledByAnEarlierCompletionOfThePassIsNotCompleted) {
    int second = 0;
    // This replaces the callback set by Value, which is why "first" is recorded once. Both tweens
    // end in the same frame, so the second is already waiting to complete when it is cancelled.
    Value("first", 0.02f).setOnComplete([&] {
        done.push_back("first");
        Kinetra::cancel(second);
    });
    second = Value("second", 0.02f).id();
    Advance();
    EXPECT_THAT(done, ElementsAre("first"));
}

TEST_F(KinetraTest, ATweenCancelledByItsOwnCallbackDoesNotCompleteNorDisturbItsSuccessor) {
    int self = 0, successor = 0;
    KnDescr& tween = Kinetra::value(
        node,
        [&](float) {
            // The tween ends with this very step. Once it is cancelled its slot goes to the
            // successor, so the engine must notice the change after the callback returns, or it
            // would complete or release the wrong tween.
            Kinetra::cancel(self);
            successor = Value("successor", 0.05f).id();
        },
        0, 1, 0.02f);
    tween.setOnComplete([&] { done.push_back("self"); });
    // The callback captures the id by reference, so it has to be set before the first frame.
    self = tween.id();
    Advance();
    EXPECT_EQ(successor & 0xFFFF, self & 0xFFFF) << "the successor takes the freed slot";
    // The successor needs 0.05 s, and five more frames give it 0.1 s.
    Advance(5);
    EXPECT_THAT(done, ElementsAre("successor"));
}

TEST_F(KinetraTest, ATweenWhoseStepThrowsIsLoggedAndReleasedAndTheOthersGoOn) {
    Kinetra::value(
        node, [](float) { throw std::runtime_error("bad step"); }, 0, 1, 1)
        .setOnComplete([&] { done.push_back("bad"); });
    Value("good", 0.04f);
    // The good tween needs both frames, so it was still stepped after the other had thrown.
    Advance(2);
    ExpectErrors({"bad step"});
    EXPECT_THAT(done, ElementsAre("good"));
    EXPECT_EQ(Kinetra::tweensRunning(), 0);
}

TEST_F(KinetraTest, ACompletionMayStartATweenInTheSlotJustFreed) {
    int first = 0, second = 0;
    // The slot is released before the completion runs, so the new tween can take it. The ids still
    // differ because the count has moved on.
    first = Kinetra::delayedCall(0.02f, [&] { second = Value("second", 1).id(); }).id();
    Advance();
    EXPECT_EQ(second & 0xFFFF, first & 0xFFFF);
    EXPECT_NE(second, first);
}

TEST_F(KinetraTest, DelayedCallsWaitForScaledTime) {
    Kinetra::delayedCall(0.05f, [&] { done.push_back("late"); });
    // Two frames make 0.04 s of the 0.05 s; the third passes it.
    Advance(2);
    EXPECT_THAT(done, testing::IsEmpty());
    Advance();
    EXPECT_THAT(done, ElementsAre("late"));

    // With a time scale of 0 the frames go on but add no time, so even a call of 0.01 s stays
    // pending.
    Clock::SetTimeScale(0);
    Kinetra::delayedCall(0.01f, [&] { done.push_back("paused"); });
    Advance(5);
    EXPECT_THAT(done, ElementsAre("late"));
}

TEST_F(KinetraTest, CancelByNodeTakesItsOwnTweensAndNotItsChildrens) {
    Node* child = Node::Create("child", node);
    Kinetra::moveLocalX(node, 1, 1);
    Kinetra::scale(node, Vec3(2), 1);
    Kinetra::moveLocalX(child, 1, 1);
    Kinetra::cancel(node);
    // What is left is the tween of the child, which is found by its own node and not through its
    // parent.
    EXPECT_EQ(Kinetra::tweensRunning(), 1);
}

TEST_F(KinetraTest, AMissingTargetGivesAnInertRecord) {
    KnDescr& tween = Kinetra::moveLocalX(nullptr, 1, 1).setOnComplete([&] { done.push_back("x"); });
    EXPECT_EQ(tween.id(), -1);
    EXPECT_EQ(Kinetra::tweensRunning(), 0);
}

TEST_F(KinetraTest, ATweenOfADestroyedNodeEndsWithoutItsCompletion) {
    Node* doomed = Node::Create("doomed");
    Kinetra::moveLocalX(doomed, 1, 1).setOnComplete([&] { done.push_back("doomed"); });
    DestroyImmediate(doomed);
    // The loss of the node is noticed at the next frame, when the tween is released without
    // calling anything.
    Advance();
    EXPECT_THAT(done, testing::IsEmpty());
    EXPECT_EQ(Kinetra::tweensRunning(), 0);
}

TEST_F(KinetraTest, LoopsClampAndPingPong) {
    std::vector<float> values;
    // Two repeats of a ping-pong are one way there and one way back: 0.04 s is two frames each
    // way, giving 0.5, 1, 0.5, 0. The fifth frame adds no value because the tween is over.
    // setRepeat leaves the ping-pong type in place.
    Kinetra::value(
        node, [&](float v) { values.push_back(v); }, 0, 1, 0.04f)
        .setLoopPingPong()
        .setRepeat(2);
    Advance(5);
    EXPECT_THAT(values, testing::Pointwise(testing::FloatNear(1e-5f), std::vector<float>{0.5f, 1, 0.5f, 0}));

    int repeats = 0;
    // A repeating callback tween calls its completion at the end of each round, three times here,
    // and the fourth frame adds no call.
    Kinetra::delayedCall(0.02f, [&] { ++repeats; }).setRepeat(3);
    Advance(4);
    EXPECT_EQ(repeats, 3);
}

TEST_F(KinetraTest, ADelayIsCountedDownBeforeTheTweenStarts) {
    std::vector<float> values;
    Kinetra::value(
        node, [&](float v) { values.push_back(v); }, 0, 1, 0.1f)
        .setDelay(0.05f);
    Advance(3);
    EXPECT_THAT(values, testing::IsEmpty());
    Advance();
    // The third frame ends the delay with 0.01 s to spare, but that rest is not credited to the
    // tween: the first value is 0.02 / 0.1 = 0.2 and not 0.3.
    EXPECT_THAT(values, testing::Pointwise(testing::FloatNear(1e-5f), std::vector<float>{0.2f}));
}

// Sampled after each of four frames of a 0.1 s tween, 0.2 to 0.8 of the way, then at its end: five steps of 0.02 s
// add up to a little less than 0.1 s, so the end comes with the sixth.
struct KindCase {
    const char* name;
    // Sets the start state where the defaults will not do, starts one tween on either node and
    // returns its record.
    std::function<KnDescr&(Node* node, Node* rect)> start;
    // Reduces the target to one number, sometimes mixing in a second component so that an unwanted
    // change to it shows up too.
    std::function<float(Node* node, Node* rect)> read;
    std::vector<float> expected;
};

TEST_F(KinetraTest, EachKindDrivesItsTarget) {
    const std::vector<KindCase> cases = {
        {"MOVE_Y keeps x and z",
         [](Node* n, Node*) -> KnDescr& {
             // The single-axis kinds take their end value from the x of the target vector, so y
             // goes from 5 to 9. The x position is read times 100: the first frame gives 5.8 + 1 *
             // 100 = 105.8, which fails if x has moved.
             n->transform()->SetPosition({1, 5, 2});
             return Kinetra::pushNewTween(n, Vec3(9, 0, 0), 0.1f, Kinetra::options().setMoveY());
         },
         [](Node* n, Node*) { return n->transform()->position().y + n->transform()->position().x * 100; },
         {105.8f, 106.6f, 107.4f, 108.2f, 109}},
        {"MOVE_LOCAL_X",
         [](Node* n, Node*) -> KnDescr& { return Kinetra::moveLocalX(n, 10, 0.1f); },
         [](Node* n, Node*) { return n->transform()->localPosition().x; },
         {2, 4, 6, 8, 10}},
        {"SCALE",
         [](Node* n, Node*) -> KnDescr& { return Kinetra::scale(n, Vec3(6), 0.1f); },
         [](Node* n, Node*) { return n->transform()->localScale().z; },
         {2, 3, 4, 5, 6}},
        {"ROTATE_Z takes the near way round",
         [](Node* n, Node*) -> KnDescr& {
             // From 350 to 10 the near way is 20 degrees forward, through 0. The first frame is at
             // 354, which the reader folds to (354 + 180) mod 360 - 180 = -6.
             n->transform()->SetEulerAngles({0, 0, 350});
             return Kinetra::pushNewTween(n, Vec3(10, 0, 0), 0.1f, Kinetra::options().setRotateZ());
         },
         [](Node* n, Node*) { return std::fmod(n->transform()->eulerAngles().z + 180, 360.f) - 180; },
         {-6, -2, 2, 6, 10}},
        {"CANVAS_MOVE_Y",
         [](Node*, Node* r) -> KnDescr& { return Kinetra::moveY(r->rectTransform(), -5, 0.1f); },
         [](Node*, Node* r) { return r->rectTransform()->anchoredPosition().y; },
         {-1, -2, -3, -4, -5}},
        {"CANVAS_SCALE with an ease",
         [](Node*, Node* r) -> KnDescr& { return Kinetra::scale(r->rectTransform(), Vec3(2), 0.1f).setEaseInQuad(); },
         [](Node*, Node* r) { return r->rectTransform()->localScale().x; },
         {1.04f, 1.16f, 1.36f, 1.64f, 2}},
        {"SCALE_WIDTH keeps the height",
         [](Node*, Node* r) -> KnDescr& {
             r->rectTransform()->SetSizeDelta({100, 40});
             // The record has to be set up before pushNewTween starts it with the target, end
             // value and time. The reader adds a thousandth of the height, so every expected width
             // ends in .04 while the height stays 40.
             KnDescr& t = Kinetra::options().setRectTransformWidth(r->rectTransform());
             return Kinetra::pushNewTween(r, Vec3(200, 0, 0), 0.1f, t);
         },
         [](Node*, Node* r) { return r->rectTransform()->sizeDelta().x + r->rectTransform()->sizeDelta().y / 1000; },
         {120.04f, 140.04f, 160.04f, 180.04f, 200.04f}},
        {"SCALE_HEIGHT",
         [](Node*, Node* r) -> KnDescr& {
             r->rectTransform()->SetSizeDelta({100, 40});
             KnDescr& t = Kinetra::options().setRectTransformHeight(r->rectTransform());
             // The height kind reads its end value from y, unlike the width kind above, which uses
             // x.
             return Kinetra::pushNewTween(r, Vec3(0, 90, 0), 0.1f, t);
         },
         [](Node*, Node* r) { return r->rectTransform()->sizeDelta().y; },
         {50, 60, 70, 80, 90}},
        {"punch returns to the start",
         [](Node* n, Node*) -> KnDescr& { return Kinetra::moveLocalX(n, 1, 0.1f).setEase(KinetraType::punch); },
         [](Node* n, Node*) { return n->transform()->localPosition().x; },
         {Kinetra::punch()->Evaluate(0.2f), Kinetra::punch()->Evaluate(0.4f), Kinetra::punch()->Evaluate(0.6f),
          Kinetra::punch()->Evaluate(0.8f), 0}},
        {"an elastic tween ends at its end",
         [](Node* n, Node*) -> KnDescr& {
             // A start other than 0 shows that the elastic curve runs between the real start and
             // end. The expected values use 1 and 0.3 as the last two arguments, which
             // setEaseOutElastic therefore implies.
             n->transform()->SetLocalPosition({10, 0, 0});
             return Kinetra::moveLocalX(n, 20, 0.1f).setEaseOutElastic();
         },
         [](Node* n, Node*) { return n->transform()->localPosition().x; },
         {CurveLib::easeOutElastic(10, 20, 0.2f, 1, 0.3f), CurveLib::easeOutElastic(10, 20, 0.4f, 1, 0.3f),
          CurveLib::easeOutElastic(10, 20, 0.6f, 1, 0.3f), CurveLib::easeOutElastic(10, 20, 0.8f, 1, 0.3f), 20}},
    };
    for (const KindCase& kind : cases) {
        // New nodes for every case, so no case starts from the values another one left behind.
        Node* n = Node::Create("n");
        Node* r = Node::CreateRect("r");
        kind.start(n, r);
        std::vector<float> seen;
        for (int frame = 0; frame < 4; ++frame) {
            Advance();
            seen.push_back(kind.read(n, r));
        }
        Advance(2);
        seen.push_back(kind.read(n, r));
        EXPECT_THAT(seen, testing::Pointwise(testing::FloatNear(1e-3f), kind.expected)) << kind.name;
        // A tween that was not released would also disturb the cases after it.
        EXPECT_EQ(Kinetra::tweensRunning(), 0) << kind.name;
    }
}

TEST_F(KinetraTest, CanvasAlphaReachesTheImagesAndTextsBelowAndSkipsPlainNodes) {
    auto* own = rect->AddComponent<TestImage>();
    Node* child = Node::CreateRect("child", rect);
    auto* childImage = child->AddComponent<TestImage>();
    Node* plain = Node::Create("plain", rect);
    // A node without a rect transform, though it carries a widget that could be faded.
    plain->AddComponent<TestImage>();
    Node* grandchild = Node::CreateRect("grandchild", child);
    auto* text = grandchild->AddComponent<TestText>();

    Kinetra::pushNewTween(rect, Vec3(0, 0, 0), 0.1f, Kinetra::options().setCanvasAlpha());
    Advance(2);
    // Two of five frames from alpha 1 to 0 leave 0.6. The text is two levels down, so the walk
    // does not stop at direct children.
    for (const Color& c : {own->color, childImage->color, text->color}) EXPECT_NEAR(c.a, 0.6f, 1e-5f);
    EXPECT_EQ(plain->GetComponent<TestImage>()->color.a, 1);
}

TEST_F(KinetraTest, TheEnginesOwnGroupsAndGraphicsAreTargetsToo) {
    auto* group = rect->AddComponent<CanvasGroup>();
    Node* icon = Node::CreateRect("icon", rect);
    auto* image = icon->AddComponent<Image>();
    Node* label = Node::CreateRect("label", rect);
    auto* text = label->AddComponent<Text>();

    // The same rule holds for a real group: its alpha moves from 1 to 0.2, so after two of five
    // frames it is 1 - 0.8 * 0.4 = 0.68.
    EXPECT_GT(Kinetra::alphaCanvas(group, 0.2f, 0.1f).uniqueId(), 0);
    Kinetra::alpha(image, 0, 0.1f);
    Kinetra::color(text, Color{1, 0, 0, 1}, 0.1f);
    Advance(2);
    EXPECT_NEAR(group->alpha, 0.68f, 1e-5f) << "under way, from the group's own start";
    EXPECT_NEAR(image->color().a, 0.6f, 1e-5f);
    // The remaining three frames bring the tweens to their ends, within float tolerance.
    Advance(3);
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    EXPECT_NEAR(image->color().a, 0, 1e-6f);
    EXPECT_NEAR(text->color().g, 0, 1e-6f);

    // The canvas kinds on a node reach the plain image and text below it.
    Kinetra::pushNewTween(rect, Vec3(0.5f, 0, 0), 0.1f, Kinetra::options().setCanvasAlpha());
    Advance(5);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(text->color().a, 0.5f);

    // A graphic is no group and a group no graphic.
    EXPECT_EQ(Kinetra::alphaCanvas(image, 0, 0.1f).id(), -1);
    EXPECT_EQ(Kinetra::alpha(group, 0, 0.1f).id(), -1);
}

TEST_F(KinetraTest, FillAndGraphicFactoriesDriveTheWidget) {
    auto* image = rect->AddComponent<TestImage>();
    Kinetra::fillAmount(image, 1, 0.1f);
    // Two tweens run on the same widget at once and do not cancel each other, because they are
    // separate records writing different properties.
    Kinetra::color(image, Color{0, 0, 1, 0.5f}, 0.1f);
    Advance(5);
    EXPECT_FLOAT_EQ(image->fill, 1);
    for (auto [seen, expected] : {std::pair{image->color.r, 0.f}, {image->color.b, 1.f}, {image->color.a, 0.5f}}) {
        EXPECT_NEAR(seen, expected, 1e-5f);
    }
}

TEST_F(KinetraTest, ColourCallbacksAreSkippedOnAStandingFrame) {
    auto* image = rect->AddComponent<TestImage>();
    int calls = 0;
    Kinetra::color(image, COLOR_BLACK, 0.1f).setOnUpdateColor(std::function<void(Color)>([&](Color) { ++calls; }));
    // No time passes in these frames, so there is no new colour to report; the callback starts
    // once the scale is 1 again.
    Clock::SetTimeScale(0);
    Advance(2);
    EXPECT_EQ(calls, 0);
    Clock::SetTimeScale(1);
    Advance(2);
    EXPECT_GT(calls, 0);
}

TEST_F(KinetraTest, RotateAroundTurnsAboutAPivotOfTheNodesOwnSpace) {
    node->transform()->SetPosition({1, 0, 0});
    // The point is given in the node's own space: (-1, 0, 0) from a node at (1, 0, 0) is the world
    // origin. A quarter turn about z there moves the node as the rotation of (1, 0, 0) does below.
    KnDescr& tween = Kinetra::options().setRotateAround().setPoint({-1, 0, 0}).setAxis({0, 0, 1});
    Kinetra::pushNewTween(node, Vec3(90, 0, 0), 0.04f, tween);
    Advance(3);
    const Vec3 expected = AboutAxis({0, 0, 1}, 90) * Vec3(1, 0, 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(node->transform()->position()[c], expected[c], 1e-4f);
}

TEST_F(KinetraTest, PlaySpriteRoundsHalvesToEven) {
    auto* image = rect->AddComponent<TestImage>();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 5; ++i) sprites.push_back(std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1}));
    KnDescr& tween = Kinetra::options().setCanvasPlaySprite().setSprites(sprites);
    // 0.16 s is eight frames and the end value is the number of sprites, so each frame adds 0.625
    // to the index.
    Kinetra::pushNewTween(rect, Vec3(5, 0, 0), 0.16f, tween);  // e.x = 5 * frames / 8
    Advance(4);                                                // 2.5
    // 2.5 rounds to the even 2 and not up to 3, whereas 3.75 below rounds to 4.
    EXPECT_EQ(image->sprite, sprites[2]);
    Advance(2);  // 3.75
    EXPECT_EQ(image->sprite, sprites[4]);
    // At the end the index is 5, one past the last of the five sprites, which is logged as an
    // error and does not throw.
    Advance(3);
    ExpectErrors({"ran past its sprites"});
}

TEST_F(KinetraTest, SpriteAlphaAndCallbackColourReachTheRenderers) {
    auto* own = node->AddComponent<SpriteRenderer>();
    Node* leaf = Node::Create("leaf", Node::Create("child", node));
    auto* below = leaf->AddComponent<SpriteRenderer>();
    Kinetra::pushNewTween(node, Vec3(0.5f, 0, 0), 0.04f, Kinetra::options().setAlpha(own));
    Advance(3);
    EXPECT_NEAR(own->color.a, 0.5f, 1e-5f);

    // The point carries the end colour as red, green and blue, so (0, 0, 0) fades from white to
    // black. The renderer to colour is set by hand on the record.
    KnDescr& tween = Kinetra::options().setCallbackColor().setFromColor(COLOR_WHITE).setPoint({0, 0, 0});
    tween.spriteRen = own;
    Kinetra::pushNewTween(node, Vec3(1, 1, 0), 0.04f, tween);
    Advance(3);
    // This renderer sits two levels below the target, so descendants are coloured at any depth
    // tried here and not just children.
    EXPECT_EQ(below->color, COLOR_BLACK);
    EXPECT_EQ(own->color, COLOR_BLACK);

    // The descendants coloured are the target's, not those of a renderer set on another node.
    Node* other = Node::Create("other");
    auto* elsewhere = other->AddComponent<SpriteRenderer>();
    auto* besideElsewhere = Node::Create("beside", other)->AddComponent<SpriteRenderer>();
    KnDescr& red = Kinetra::options().setCallbackColor().setFromColor(COLOR_WHITE).setPoint({1, 0, 0});
    red.spriteRen = elsewhere;
    Kinetra::pushNewTween(node, Vec3(1, 1, 0), 0.04f, red);
    Advance(3);
    EXPECT_EQ(elsewhere->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(below->color, (Color{1, 0, 0, 1}));
    // This one hangs below the node of the given renderer, which is not the tween's target, so it
    // is left alone.
    EXPECT_EQ(besideElsewhere->color, COLOR_WHITE);
}

TEST_F(KinetraTest, BlockPathAndGuiKindsDriveTheirOwnTargets) {
    auto* renderer = node->AddComponent<SpriteRenderer>();
    PropertyBlock block;
    block.SetColor("_Tint", Color{1, 0, 0, 1});
    block.SetFloat("_Other", 3);
    renderer->SetPropertyBlock(block);
    // Naming a property moves the tween from the renderer's colour to that entry of its property
    // block. Only the alpha changes, from 1 to 0.25, and the red stays.
    Kinetra::pushNewTween(node, Vec3(0.25f, 0, 0), 0.04f, Kinetra::options().setAlpha(renderer, "_Tint"));

    Node* mover = Node::Create("mover");
    // The four points form one curve from x = 0 to x = 4, with the control points lying on the
    // ends. The end value 1 is the position along the path, so the node finishes at x = 4.
    auto path = std::make_shared<KnBezierPath>(std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}});
    Kinetra::pushNewTween(mover, Vec3(1, 0, 0), 0.04f, Kinetra::options().setMoveCurved().setPath(path));

    // This kind writes to the shared KnRect and not to the node, which serves only as the tween's
    // owner.
    auto gui = std::make_shared<KnRect>();
    Kinetra::pushNewTween(node, Vec3(45, 0, 0), 0.04f, Kinetra::options().setGUIRotate().setRect(gui))
        .setOnComplete([] {});
    Advance(3);

    // Reading back overwrites the local block with what the renderer holds now, so the checks do
    // not see the values set above.
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(PropertyToID("_Tint")), (Color{1, 0, 0, 0.25f}));
    EXPECT_EQ(block.GetFloat(PropertyToID("_Other")), 3) << "the rest of the block is kept";
    EXPECT_NEAR(mover->transform()->position().x, 4, 1e-4f);
    EXPECT_TRUE(gui->rotateEnabled);
    EXPECT_TRUE(gui->rotateFinished);
    EXPECT_FLOAT_EQ(gui->rotation, 45);
}

TEST_F(KinetraTest, TheDescriptorsLoopAndEaseSettersFollowTheirRules) {
    KnDescr& tween = Value("x", 1);
    // One repeat is a single run, so the type stays once; from two on it becomes clamp.
    tween.setRepeat(1);
    EXPECT_EQ(tween.loopType, KinetraType::once);
    tween.setRepeat(2);
    EXPECT_EQ(tween.loopType, KinetraType::clamp);
    EXPECT_TRUE(tween.onCompleteOnRepeat) << "a callback tween completes at each repeat";
    // Clearing the count first shows that setLoopPingPong turns a count of 0 into -1.
    tween.loopCount = 0;
    tween.setLoopPingPong();
    EXPECT_EQ(tween.loopCount, -1);
    // Numbers that stand for no ease fall back to linear, so a bad value from a caller gives a
    // plain tween and not an error.
    for (int ease : {0, 35, 38, 99})
        EXPECT_EQ(tween.setEase(static_cast<KinetraType>(ease)).easeType, KinetraType::linear);
    tween.to() = Vec3(4, 0, 0);
    tween.from() = Vec3(0);
    tween.setEaseShake();
    EXPECT_EQ(tween.to().x, 4);
    // As with the clocks, pauses do not nest: the second must leave intact what resume needs to
    // bring the direction back to 1.
    tween.pause().pause().resume();
    EXPECT_EQ(tween.direction, 1);
}

TEST_F(KinetraTest, TheTextFormNamesTheTargetOrItsAbsence) {
    KnDescr& tween = Kinetra::moveLocalX(node, 2, 1);
    // Flags print as True and False and vectors with one decimal. Without a target the text opens
    // with sceneNode:null where the name would stand, so an inert record can be printed as well.
    EXPECT_THAT(tween.ToString(), testing::StartsWith("name:target toggle:True passed:0"));
    EXPECT_THAT(tween.ToString(), HasSubstr(" to:(2.0, 0.0, 0.0) "));
    EXPECT_THAT(tween.ToString(), HasSubstr(" type:MOVE_LOCAL_X ease:linear useEstimatedTime:False"));
    EXPECT_THAT(Kinetra::moveLocalX(nullptr, 2, 1).ToString(), testing::StartsWith("sceneNode:null toggle:"));
}

class KinetraLuaTest : public KinetraTest {
protected:
    LuaFunction Function(const std::string& name) {
        // The global is pushed, wrapped from the top of the stack and popped again, in that order,
        // which leaves the stack as it was. The wrapper keeps its own hold on the value after the
        // pop.
        lua_getglobal(lua.state(), name.c_str());
        LuaFunction function(lua.state(), -1);
        lua_pop(lua.state(), 1);
        return function;
    }
    LuaTable Table(const std::string& name) {
        lua_getglobal(lua.state(), name.c_str());
        LuaTable table(lua.state(), -1);
        lua_pop(lua.state(), 1);
        return table;
    }

    // The functions and tables handed to the tweens belong to this state.
    LuaState lua;
};

TEST_F(KinetraLuaTest, LuaCompletionsGetTheTableAndTheParameterTheyWereGiven) {
    // The function records select('#') as well as its arguments, because a nil that was passed and
    // an argument that was left out would otherwise look the same.
    lua.Run(
        "calls = {} obj = {name = 'obj'} "
        "function done(...) local n = select('#', ...) local a, b = ... "
        "calls[#calls + 1] = n .. ':' .. tostring(a and a.name) .. ':' .. tostring(b) end",
        "=test");
    Value("ignored", 0.02f);  // a native completion comes first
    // setAudio supplies the parameter, so this call gets two arguments, the table and 7.
    Kinetra::value(
        node, [](float) {}, 0, 1, 0.02f)
        .setOnComplete(Function("done"), Table("obj"))
        .setAudio(7.0);
    Kinetra::value(
        node, [](float) {}, 0, 1, 0.02f)
        .setOnComplete(Function("done"), Table("obj"));
    // Without a table the parameter is not passed on, so the function is called with no arguments
    // at all.
    Kinetra::value(
        node, [](float) {}, 0, 1, 0.02f)
        .setOnComplete(Function("done"))
        .setAudio(7.0);
    Advance();
    lua.Run("result = table.concat(calls, ' ')", "=test");
    lua_getglobal(lua.state(), "result");
    EXPECT_STREQ(lua_tostring(lua.state(), -1), "2:obj:7 1:obj:nil 0:nil:nil");
    lua_pop(lua.state(), 1);
}

TEST_F(KinetraLuaTest, LuaReferencesGoWithTheTweenWhetherItEndsOrIsCancelled) {
    // The table holds its values weakly, so it does not keep them alive itself. Once the tweens
    // have let go, a collection clears all three entries.
    lua.Run(
        "held = setmetatable({}, {__mode = 'v'}) "
        "held.ended = function() end held.cancelled = function() end held.obj = {}",
        "=test");
    lua_getglobal(lua.state(), "held");
    LuaTable held(lua.state(), -1);
    lua_pop(lua.state(), 1);
    Kinetra::value(
        node, [](float) {}, 0, 1, 0.02f)
        .setOnComplete(held.Get<LuaFunction>("ended"), held.Get<LuaTable>("obj"));
    // This tween would run for 1 s, so it is still going when it is cancelled below, while the one
    // above ends in the first frame. Both ways of releasing a record are covered.
    const int id = Kinetra::value(
                       node, [](float) {}, 0, 1, 1)
                       .setOnComplete(held.Get<LuaFunction>("cancelled"))
                       .id();
    Advance();
    Kinetra::cancel(id);
    // Any reference still held by a record or a wrapper would keep its value alive, and its text
    // would take the place of a nil.
    lua.Run(
        "collectgarbage() collectgarbage() "
        "alive = tostring(held.ended) .. tostring(held.cancelled) .. tostring(held.obj)",
        "=test");
    lua_getglobal(lua.state(), "alive");
    EXPECT_STREQ(lua_tostring(lua.state(), -1), "nilnilnil");
    lua_pop(lua.state(), 1);
}

TEST_F(KinetraLuaTest, ALuaErrorInACompletionIsLoggedAndTheFrameGoesOn) {
    lua.Run("function bad() error('boom') end", "=test");
    Kinetra::value(
        node, [](float) {}, 0, 1, 0.02f)
        .setOnComplete(Function("bad"));
    // Started after the failing tween and ending in the same frame, so it completes only if the
    // Lua error does not cut the pass short.
    Value("after", 0.02f);
    Advance();
    ExpectErrors({"boom"});
    EXPECT_THAT(done, ElementsAre("after"));
}

}  // namespace
}  // namespace stage
