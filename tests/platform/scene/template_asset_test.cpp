/*
 * Loads templates and scenes from JSON text held in memory and checks what the resulting nodes
 * hold. AssetKinds::Load turns a source into an asset once, with its asset references resolved;
 * Instantiate and the Scenes calls then make live nodes from it. The asset itself stays dormant,
 * so callbacks show up in the probe log only for the live copies. Faulty files must fail with a
 * message that names the file and the place within it.
 */
#include "platform/scene/template_asset.h"

#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/scene.h"
#include "platform/util/format.h"
#include "probe.h"
#include "support/engine_test.h"
#include "support/matchers.h"

namespace stage {

enum class Fill { None, Horizontal, Vertical };
// The names let a file give a Fill as text. A number works too: Body's 2 below is Vertical.
STAGE_ENUM_NAMES(Fill, None, Horizontal, Vertical)

struct Picture : Asset {};
// A second asset class, so that a Picture field can be offered an asset of the wrong kind.
struct Sound : Asset {};

// A component with a field of every kind that content files can give.
struct Gauge : Component {
    bool on = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    Vec3 offset{0};
    Color tint;
    Rect area;
    Fill fill = Fill::None;
    std::vector<int> steps;
    Ref<Node> target;
    Ref<Gauge> partner;
    std::shared_ptr<Picture> picture;

    static constexpr auto FIELDS = std::tuple{
        Field("on", &Gauge::on),         Field("count", &Gauge::count),     Field("ratio", &Gauge::ratio),
        Field("label", &Gauge::label),   Field("offset", &Gauge::offset),   Field("tint", &Gauge::tint),
        Field("area", &Gauge::area),     Field("fill", &Gauge::fill),       Field("steps", &Gauge::steps),
        Field("target", &Gauge::target), Field("partner", &Gauge::partner), Field("picture", &Gauge::picture)};
};
STAGE_COMPONENT(Gauge);
STAGE_COMPONENT(Probe);

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A "parent" is an index into "nodes", so Head, with parent 1, hangs below Body. A reference is a
// path from the root: "Body/Head" names the head, and Body's empty "partner" names Hero itself.
// References may point to nodes that come later in the file.
constexpr std::string_view HERO = R"({
  "nodes": [
    {"name": "Hero", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": {"Gauge": {"on": true, "count": 3, "ratio": 0.5, "label": "hp", "offset": [1, 0, 0],
                              "tint": "#FF000080", "area": [0, 0, 10, 20], "fill": "Vertical", "steps": [1, 2],
                              "target": "Body/Head", "partner": "Body", "picture": {"bundle": "art", "asset": "face"}},
                    "Probe": {"enabled": false}}},
    {"name": "Body", "parent": 0, "active": false, "components": {"Gauge": {"fill": 2, "partner": ""}}},
    {"name": "Head", "parent": 1, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [4, 4]}}
  ]
})";

class TemplateAssetTest : public EngineTest {
protected:
    TemplateAssetTest() { TakeProbeLog(); }

    // Wraps the text as if it had been read from a bundle. The kind picks the loader, and the
    // place is what error messages start with. The resolver captures the fixture, so a source must
    // not be used after its test ends.
    AssetSource Source(std::string_view text, std::string kind = "template") {
        AssetSource source;
        source.name = "Hero";
        source.kind = kind;
        source.place = "ui/Hero." + kind + ".json";
        source.bytes.assign(text.begin(), text.end());
        source.resolve = [this](std::string_view bundle, std::string_view name) -> AssetPtr {
            // Counts every request, including those that fail, so a test can tell whether assets
            // are looked up again.
            ++resolved;
            if (bundle == "art" && name == "face") return picture;
            if (bundle.empty() && name == "beep") return std::make_shared<Sound>();
            // An empty bundle name stands for the file's own bundle, which is "ui" here.
            throw AssetError(Format("no asset \"{0}\" in bundle \"{1}\"", name, bundle.empty() ? "ui" : bundle));
        };
        return source;
    }

    std::shared_ptr<TemplateAsset> LoadHero() { return AssetCast<TemplateAsset>(AssetKinds::Load(Source(HERO))); }

    // Kept by the fixture so that tests can check that a field holds this very object, not just
    // some Picture.
    std::shared_ptr<Picture> picture = std::make_shared<Picture>();
    int resolved = 0;
};

TEST_F(TemplateAssetTest, LoadsADormantPrototypeAndInstantiatesIt) {
    const auto hero = LoadHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero");
    // The prototype belongs to no scene, which is why none of its components wake.
    EXPECT_EQ(hero->root()->scene(), nullptr);
    EXPECT_THAT(TakeProbeLog(), testing::IsEmpty());  // a prototype runs no callback

    Node* node = Instantiate(*hero);
    EXPECT_EQ(node->scene(), Scenes::active());
    EXPECT_EQ(node->tag(), "Player");
    EXPECT_EQ(node->layer(), 5);
    EXPECT_THAT(node->transform()->position(), IsNear(Vec3(1, 2, 3)));
    EXPECT_THAT(node->transform()->localEulerAngles(), IsNear(Vec3(0, 90, 0)));
    EXPECT_FALSE(node->Find("Body")->activeSelf());
    EXPECT_FALSE(node->GetComponent<Probe>()->enabled());
    // The file disables the Probe, so the clone gets Awake but no OnEnable.
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Hero.Awake"));

    const auto& gauge = *node->GetComponent<Gauge>();
    EXPECT_TRUE(gauge.on);
    EXPECT_EQ(gauge.count, 3);
    EXPECT_EQ(gauge.ratio, 0.5f);
    EXPECT_EQ(gauge.label, "hp");
    EXPECT_EQ(gauge.offset, Vec3(1, 0, 0));
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, so 128 / 255.
    EXPECT_THAT(gauge.tint, IsNear(Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(gauge.area, (Rect{0, 0, 10, 20}));
    EXPECT_EQ(gauge.fill, Fill::Vertical);
    EXPECT_THAT(gauge.steps, ElementsAre(1, 2));
    EXPECT_EQ(gauge.picture, picture);
    // References point into the clone, not the prototype.
    EXPECT_EQ(gauge.target.Get(), node->Find("Body/Head"));
    EXPECT_EQ(gauge.partner.Get(), node->Find("Body")->GetComponent<Gauge>());
    const auto& bodyGauge = *node->Find("Body")->GetComponent<Gauge>();
    EXPECT_EQ(bodyGauge.fill, Fill::Vertical);
    // The empty path led from Body back to the Gauge on the clone's root, not to the one on the
    // prototype.
    EXPECT_EQ(bodyGauge.partner.Get(), &gauge);

    // A node with a "rect" member gets a RectTransform in place of a plain transform.
    RectTransform* head = node->Find("Body/Head")->rectTransform();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->sizeDelta(), Vec2(4, 4));
}

TEST_F(TemplateAssetTest, InstantiatingParsesNothingAndResolvesNoAssetAgain) {
    const auto hero = LoadHero();
    const int afterLoad = resolved;
    Node* parent = Node::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    for (int copy = 0; copy < 3; ++copy) Instantiate(*hero, parent);
    EXPECT_EQ(resolved, afterLoad);
    // The prototype can be changed before it is copied, and the copy takes over its state, here an
    // inactive root.
    hero->root()->SetActive(false);
    EXPECT_FALSE(Instantiate(*hero, parent)->activeSelf());
    EXPECT_EQ(parent->childCount(), 4);
    // Index 3 is the inactive copy, made last. An immediate destruction lowers the child count at
    // once.
    DestroyImmediate(parent->GetChild(3));
    EXPECT_EQ(parent->childCount(), 3);
    // Under a parent the template's position counts as local: 10 + 1 = 11 on x.
    EXPECT_THAT(parent->GetChild(2)->transform()->position(), IsNear(Vec3(11, 2, 3)));
}

TEST_F(TemplateAssetTest, AFaultyFileGivesOneErrorNamingTheFileAndThePlace) {
    // The message is a part of the expected error, and an empty one marks a text that must load.
    // The place is a JSON path such as /nodes/1, followed by the node's path from the root, as in
    // "node A/B", once its name is known.
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"", "ui/Hero.template.json: "},
        {R"({"nodes": [{"name": "A"})", "ui/Hero.template.json: "},
        {R"([1, 2])", "ui/Hero.template.json: /: expected an object"},
        {R"({"nodes": []})", "ui/Hero.template.json: /: a template needs at least its root node"},
        {R"({"nodes": [{"name": "A"}], "extra": 1})", "ui/Hero.template.json: /extra: unknown member"},
        {R"({"nodes": [{}]})", "ui/Hero.template.json: /nodes/0: "},
        {R"({"nodes": [{"name": "A"}, {"name": "B"}]})", "/nodes/1: a template has one root"},
        {R"({"nodes": [{"name": "A", "parent": 0}]})", "/nodes/0/parent: the parent must be an earlier node"},
        {R"({"nodes": [{"name": "A", "colour": 1}]})", "/nodes/0/colour (node A): a node has no such member"},
        {R"({"nodes": [{"name": "A", "layer": 40}]})", "/nodes/0/layer (node A): a render layer is 0 to 31"},
        {R"({"nodes": [{"name": "A", "position": [1, 2]}]})",
         "/nodes/0/position (node A): expected an array of 3 numbers"},
        {R"({"nodes": [{"name": "A", "components": {"Nope": {}}}]})",
         "/nodes/0/components/Nope (node A): no component class \"Nope\""},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"size": 1}}}]})",
         "/nodes/0/components/Gauge/size (node A): Gauge has no field \"size\""},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"count": "three"}}}]})",
         "/nodes/0/components/Gauge/count (node A): expected"},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"fill": "Diagonal"}}}]})",
         "/nodes/0/components/Gauge/fill (node A): expected a Fill (None, Horizontal, Vertical)"},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"steps": [1, "x"]}}}]})",
         "/nodes/0/components/Gauge/steps/1 (node A): expected"},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"target": "Ghost"}}}]})",
         "/nodes/0/components/Gauge/target (node A): no node \"Ghost\" in the file"},
        {R"({"nodes": [{"name": "A"}, {"name": "B", "parent": 0, "components": {"Gauge": {"partner": "B"}}}]})", ""},
        {R"({"nodes": [{"name": "A"}, {"name": "B", "parent": 0, "components": {"Nope": {}}}]})",
         "/nodes/1/components/Nope (node A/B): no component class"},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"partner": "B"}}}, {"name": "B", "parent": 0}]})",
         "/nodes/0/components/Gauge/partner (node A): the node \"B\" has no Gauge"},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"picture": "x"}}}]})",
         "ui/Hero.template.json: /nodes/0/components/Gauge/picture (node A): no asset \"x\" in bundle \"ui\""},
        {R"({"nodes": [{"name": "A", "components": {"Gauge": {"picture": "beep"}}}]})",
         "/nodes/0/components/Gauge/picture (node A): the asset \"beep\" is no Picture"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            AssetKinds::Load(Source(text));
            // Reached only when nothing was thrown, so a case that expects a message fails here.
            EXPECT_EQ(message, "") << "loaded";
        } catch (const AssetError& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
            EXPECT_THAT(error.what(), testing::StartsWith("ui/Hero.template.json: "));
        }
    }
    EXPECT_THAT(TakeProbeLog(), testing::IsEmpty());
}

// Unlike a template, a scene may have several roots: Ground and Sky here. Sun refers to Ground by
// a path that starts at the scene, across two separate trees.
constexpr std::string_view LEVEL = R"({
  "nodes": [
    {"name": "Ground", "components": {"Probe": {}}},
    {"name": "Sky"},
    {"name": "Sun", "parent": 1, "components": {"Gauge": {"target": "Ground"}}}
  ]
})";

TEST_F(TemplateAssetTest, ScenesLoadAdditivelyAndUnload) {
    const auto level = AssetCast<SceneAsset>(AssetKinds::Load(Source(LEVEL, "scene")));
    ASSERT_NE(level, nullptr);
    Scene* first = Scenes::active();
    Node* keeper = Node::Create("Keeper");
    // Moves the node to the persistent scene, so the Load below does not destroy it as it does
    // Local.
    keeper->SurviveSceneLoads();
    Node* local = Node::Create("Local");
    Ref<Node> localRef = local;

    Scene* added = Scenes::LoadAdditive(*level);
    // Loading additively leaves the active scene alone; new nodes go to the added one only after
    // SetActive.
    EXPECT_EQ(Scenes::active(), first);
    EXPECT_EQ(added->name(), "Hero");
    ASSERT_EQ(added->roots().size(), 2u);
    EXPECT_EQ(added->Find("Sky/Sun")->GetComponent<Gauge>()->target.Get(), added->Find("Ground"));
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Ground.Awake", "Ground.OnEnable"));
    Scenes::SetActive(added);
    EXPECT_EQ(Node::Create("New")->scene(), added);

    Scenes::Unload(added);
    // The unloaded scene was the active one, so the remaining scene takes over.
    EXPECT_EQ(Scenes::active(), first);
    EXPECT_THAT(TakeProbeLog(), ElementsAre("Ground.OnDisable", "Ground.OnDestroy"));
    EXPECT_EQ(Scenes::loaded(), std::vector<Scene*>{first});

    // Load replaces what was there: the first scene goes, and Local with it, before the call
    // returns.
    Scene* loaded = Scenes::Load(*level);
    EXPECT_EQ(Scenes::active(), loaded);
    EXPECT_FALSE(localRef);
    EXPECT_EQ(keeper->scene(), Scenes::persistent());
    // The persistent scene is not listed among the loaded ones, and it cannot be unloaded.
    EXPECT_EQ(Scenes::loaded(), std::vector<Scene*>{loaded});
    EXPECT_THROW(Scenes::Unload(Scenes::persistent()), Error);
    TakeProbeLog();
}

}  // namespace
}  // namespace stage
