/*
 * Plays small clips on a node tree and checks what they write to transforms, sprites and active
 * flags. The fixture parses clips and a controller with two layers from JSON, using its own asset
 * map in place of bundles, and puts the Animator on the root node. A test calls Play, steps the
 * engine with Advance and reads back the nodes or the state info. A step is 0.02 s, and the first
 * step after Play writes the start time without adding to it, so n steps after a Play cover n - 1
 * steps of time.
 */
#include "platform/animation/animator.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/format.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {
namespace {

using testing::HasSubstr;

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        // The order matters: Walk looks up the sprites and the controller looks up the clips while
        // they are parsed. The widths 1 and 2 let a test tell which sprite is shown.
        _assets["run_0"] = std::make_shared<Sprite>(nullptr, Rect{0, 0, 1, 1});
        _assets["run_1"] = std::make_shared<Sprite>(nullptr, Rect{0, 0, 2, 2});
        // A key is a time in seconds and a value. Numbers are blended between keys, sprites and
        // the active flag switch at them, and a single key holds its value throughout. The last
        // curve names a node that is not in the tree; playing the clip must cope with that.
        AddClip("Walk", R"({"length": 1, "loop": true, "curves": [
            {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]},
            {"path": "Body", "property": "localPosition.y", "keys": [[0, 3]]},
            {"path": "Body", "component": "SpriteRenderer", "property": "color.a", "keys": [[0, 1], [0.5, 0]]},
            {"path": "Body", "component": "SpriteRenderer", "property": "sprite", "sprites": [[0, "run_0"], [0.5, "run_1"]]},
            {"path": "Shadow", "property": "active", "keys": [[0, 1], [0.5, 0]]},
            {"path": "Missing/Node", "property": "localScale.x", "keys": [[0, 2]]}]})");
        // No length is given, so it comes from the last key: 0.4 s.
        AddClip("Die", R"({"curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [0.4, -4]]}]})");
        AddClip("Wave", R"({"loop": true, "curves": [
            {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]})");
        // Idle, Rest and the Walk of the upper layer have no clip and so write nothing. The upper
        // layer names no default state and starts in its first, Rest.
        controller = AnimatorController::Parse(R"({"layers": [
            {"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Walk", "clip": "Walk"},
                                                              {"name": "Die", "clip": "Die", "speed": 2}]},
            {"name": "Upper", "states": [{"name": "Rest"}, {"name": "Wave", "clip": "Wave"}, {"name": "Walk"}]}]})",
                                               "hero/Hero.animator.json", Resolve());
        Node* hero = Node::Create("Hero");
        body = Node::Create("Body", hero);
        sprite = body->AddComponent<SpriteRenderer>();
        shadow = Node::Create("Shadow", hero);
        animator = hero->AddComponent<Animator>();
        animator->controller = controller;
    }

    void AddClip(const std::string& name, std::string_view text) {
        _assets[name] = AnimationClip::Parse(text, "hero/" + name + ".clip.json", Resolve());
    }

    // The bundle name is ignored, and the map is searched when the function is called. A missing
    // name throws AssetError, whose text the parsers put behind the file and the place.
    std::function<AssetPtr(std::string_view, std::string_view)> Resolve() {
        return [this](std::string_view, std::string_view name) -> AssetPtr {
            const auto found = _assets.find(std::string(name));
            if (found == _assets.end()) throw AssetError(Format("no asset \"{0}\"", name));
            return found->second;
        };
    }

    float X() const { return body->transform()->localPosition().x; }

    std::shared_ptr<AnimatorController> controller;
    Node* body = nullptr;
    Node* shadow = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;

private:
    std::map<std::string, AssetPtr> _assets;
};

TEST_F(AnimatorTest, ALoopingStateWritesItsKeysAtSteppedTimesAndItsTimeKeepsGrowing) {
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Play("Walk");
    Advance();  // written at the time it was played from
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(body->transform()->localPosition().y, 3);
    // At 0.2 s x is 10 * 0.2 = 2, and alpha, which falls from 1 to 0 in 0.5 s, is 1 - 0.2 / 0.5 =
    // 0.6. The sprite and the shadow still hold their first keys.
    Advance(10);  // 0.2 s
    EXPECT_NEAR(X(), 2, 1e-4);
    EXPECT_NEAR(sprite->color.a, 0.6f, 1e-4);
    EXPECT_EQ(sprite->sprite->rect().width, 1);
    EXPECT_TRUE(shadow->activeSelf());
    Advance(20);  // 0.6 s
    EXPECT_NEAR(X(), 6, 1e-4);
    EXPECT_FLOAT_EQ(sprite->color.a, 0);
    EXPECT_EQ(sprite->sprite->rect().width, 2);
    EXPECT_FALSE(shadow->activeSelf());
    // The keys are read at 1.2 - 1 = 0.2 s, while normalizedTime goes on counting rounds.
    Advance(30);  // 1.2 s: the second round
    EXPECT_NEAR(X(), 2, 1e-4);
    EXPECT_TRUE(shadow->activeSelf());
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 1.2f, 1e-4);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_TRUE(info.IsName("Base.Walk"));
    EXPECT_FALSE(info.IsName("Upper.Walk"));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroHoldsEveryLayer) {
    animator->Play("Walk", 0, 0);
    // The first of the 11 steps writes time 0 and the other ten add up to 0.2 s.
    Advance(11);
    EXPECT_NEAR(X(), 2, 1e-4);
    animator->speed = 0;
    Advance(25);
    EXPECT_NEAR(X(), 2, 1e-4);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4);
    animator->speed = 2;
    // No Play came before these steps, so all five count: 5 * 0.02 * 2 = 0.2 s, from 0.2 to 0.4.
    Advance(5);  // 0.2 s at twice the speed
    EXPECT_NEAR(X(), 4, 1e-4);
    // Played again with the default time, the current state goes on where it is.
    animator->Play("Walk");
    Advance();
    EXPECT_NEAR(X(), 4, 1e-4);
    // The step before this one only wrote the held time again; this one adds 0.04 s at double
    // speed, which moves x by 0.4.
    Advance();
    EXPECT_NEAR(X(), 4.4f, 1e-4);
}

TEST_F(AnimatorTest, PlayingFromANormalisedTimeAndAStateThatHoldsItsEnd) {
    animator->Play("Base.Walk", 0, 0.5f);
    Advance();
    EXPECT_NEAR(X(), 5, 1e-4);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
    // Layer -1 leaves the choice of layer to the animator. Of 2.25 rounds only the 0.25 decides
    // the pose, so x is 2.5.
    animator->Play("Walk", -1, 2.25f);  // past two rounds
    Advance();
    EXPECT_NEAR(X(), 2.5f, 1e-4);

    // Die lasts 0.4 s at a state speed of 2: it ends after 0.2 s and holds its last keys, its time going on.
    animator->Play("Die", 0, 0);
    // Five counted steps at speed 2 make 0.2 s of the clip, half of its length, so x is half of
    // -4.
    Advance(6);
    EXPECT_NEAR(X(), -2, 1e-4);
    Advance(10);
    EXPECT_FLOAT_EQ(X(), -4);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Ten more steps add 0.4 s, so 0.6 s of the 0.4 s clip have passed: 1.5. The length reported
    // below is that of the clip, not divided by the speed.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.4f);
}

TEST_F(AnimatorTest, LayersAreFoundByStateAndTheLaterLayerPlaysOverTheEarlier) {
    ASSERT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerName(1), "Upper");
    // An index past the last layer gives an empty name.
    EXPECT_EQ(animator->GetLayerName(2), "");
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    // A state is found by the hash of its short name or of its name with the layer in front.
    EXPECT_TRUE(animator->HasState(1, Animator::StringToHash("Wave")));
    EXPECT_TRUE(animator->HasState(1, Animator::StringToHash("Upper.Wave")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Wave")));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Rest"));  // the first state is the default

    // Only the upper layer has a Wave, so Play finds it there without being told, and the base
    // layer stays in Idle. Half of the turn to 90 degrees is 45.
    animator->Play("Wave");
    Advance(26);  // 0.5 s on layer 1
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.Wave"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_THAT(body->transform()->localEulerAngles(), IsNear(Vec3(0, 0, 45)));

    // A state on both layers is played on the first unless a layer is named.
    animator->Play("Walk");
    // The state changes with the call to Play itself; no step is needed before asking for it.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Wave"));
    animator->Play("Walk", 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Walk"));

    // A name that is found nowhere, or not on the given layer, leaves a warning and the states as
    // they were.
    animator->Play("Jump");
    animator->Play("Wave", 0);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("there is no state \"Jump\""),
                                                     HasSubstr("there is no state \"Wave\" on layer 0")));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FALSE(AnimatorStateInfo{}.IsName("Idle"));
}

TEST_F(AnimatorTest, ShownAgainAnAnimatorStartsOverAndOneWithoutControllerPlaysNothing) {
    animator->Play("Walk", 0, 0);
    Advance(6);
    animator->node()->SetActive(false);
    Advance(20);
    EXPECT_NEAR(X(), 1, 1e-4);  // hidden, nothing moves
    animator->node()->SetActive(true);
    // Being shown resets the state at once, before a step is made.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Play("Walk", 0, 0);
    Advance(6);
    animator->node()->SetActive(false);
    // A Play made while hidden is not lost to that reset: once shown, Walk starts at half its
    // length, so x is 5.
    animator->Play("Walk", 0, 0.5f);
    animator->node()->SetActive(true);
    Advance();
    EXPECT_NEAR(X(), 5, 1e-4);

    auto* empty = Node::Create("Empty")->AddComponent<Animator>();
    EXPECT_EQ(empty->layerCount(), 0);
    // With no controller there are no layers, so any state is unknown. Asking for the info still
    // gives an empty one, and the step at the end must run without a controller.
    empty->Play("Walk");
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(HasSubstr("Animator on \"Empty\": there is no state \"Walk\"")));
    EXPECT_EQ(empty->GetCurrentAnimatorStateInfo(0).length, 0);
    Advance();
}

TEST_F(AnimatorTest, ClipAndControllerFilesNameTheirFaults) {
    // Both are asset kinds of their own.
    const AssetPtr clip = AssetKinds::Load({"Blink", "clip", "fx/Blink.clip.json", R"({"curves": []})", Resolve()});
    EXPECT_TRUE(AssetCast<AnimationClip>(clip));
    const AssetPtr made =
        AssetKinds::Load({"Fx", "animator", "fx/Fx.animator.json",
                          R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "Walk"}]}]})", Resolve()});
    EXPECT_TRUE(AssetCast<AnimatorController>(made));

    // Each text has one fault, paired with the place and the start of the message expected for it.
    // In the second, /curves/0/keys/1/0 is the time of the second key, which lies before the
    // first. The misspelt "lenght" is meant: an unknown member is refused and not skipped.
    const std::pair<std::string_view, std::string_view> clips[] = {
        {R"({"curves": [{"property": "position.x", "keys": [[0, 1]]}]})", "/curves/0/property: unknown property"},
        {R"({"curves": [{"property": "localScale.y", "keys": [[1, 1], [0, 2]]}]})", "/curves/0/keys/1/0"},
        {R"({"curves": [{"property": "color.r", "component": "Mystery", "keys": [[0, 1]]}]})",
         "/curves/0/component: the class \"Mystery\" has no animated color.r"},
        {R"({"curves": [{"property": "sprite", "component": "SpriteRenderer", "sprites": [[0, "nothing"]]}]})",
         "/curves/0/sprites/0/1: no asset \"nothing\""},
        {R"({"curves": [{"property": "active", "keys": [[0, 1]]}, {"property": "active", "keys": [[0, 0]]}]})",
         "/curves/1/property: the property is animated twice"},
        {R"({"lenght": 1})", "/lenght: unknown member"},
        {R"({"length": -1})", "/length: expected a length of 0 or more"},
    };
    for (const auto& [text, fault] : clips) {
        try {
            AnimationClip::Parse(text, "hero/Bad.clip.json", Resolve());
            // This is reached only if the parser accepts the text; without it a fault that goes
            // unnoticed would pass the test.
            ADD_FAILURE() << text;
        } catch (const AssetError& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string("hero/Bad.clip.json: ") + std::string(fault)));
        }
    }
    // Here run_0 does exist in the asset map but is a sprite, so the second text tests the kind
    // and the first the missing name. State names must differ within a layer, and layer names
    // within a controller.
    const std::pair<std::string_view, std::string_view> controllers[] = {
        {R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "Nowhere"}]}]})",
         "/layers/0/states/0/clip: no asset \"Nowhere\""},
        {R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "run_0"}]}]})",
         "/layers/0/states/0/clip: the asset \"run_0\" is no clip"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}]})", "/layers/0/states/1/name"},
        {R"({"layers": [{"name": "Base", "defaultState": "B", "states": [{"name": "A"}]}]})", "/layers/0/defaultState"},
        {R"({"layers": [{"name": "Base", "states": []}, {"name": "Base", "states": []}]})", "/layers/1/name"},
    };
    for (const auto& [text, fault] : controllers) {
        try {
            AnimatorController::Parse(text, "hero/Bad.animator.json", Resolve());
            ADD_FAILURE() << text;
        } catch (const AssetError& error) {
            EXPECT_THAT(error.what(), HasSubstr(std::string("hero/Bad.animator.json: ") + std::string(fault)));
        }
    }
}

}  // namespace
}  // namespace stage
