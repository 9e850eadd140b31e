#include "platform/render/material.h"

#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "render_test.h"

namespace stage {
namespace {

/// Stands for a canvas: hands the cameras quads of its own, with whatever state a canvas gives them.
class QuadSource : public DrawSource {
public:
    struct Quad {
        DrawSubmission submission;
        Rect world;
        /// a_uv1 at the corners: the position in the graphic's units from its centre.
        Rect local{0, 0, 1, 1};
        Color color;
    };
    std::vector<Quad> quads;

    QuadSource() { Graphics::AddSource(this); }
    ~QuadSource() override { Graphics::RemoveSource(this); }

    void Collect(const Camera&, DrawList& list) override {
        for (const Quad& quad : quads) {
            const Vec2 low = quad.world.min(), high = quad.world.max();
            const Vec2 localLow = quad.local.min(), localHigh = quad.local.max();
            const Rgba8 color = Rgba8::From(quad.color);
            const Vertex corners[4] = {{{low.x, low.y, 0}, color, {0, 0}, {localLow.x, localLow.y}},
                                       {{low.x, high.y, 0}, color, {0, 1}, {localLow.x, localHigh.y}},
                                       {{high.x, high.y, 0}, color, {1, 1}, {localHigh.x, localHigh.y}},
                                       {{high.x, low.y, 0}, color, {1, 0}, {localHigh.x, localLow.y}}};
            list.AddQuad(quad.submission, corners);
        }
    }
};

class MaterialTest : public RenderTest {
protected:
    /// A shader that draws red where the engine defines `keyword`, green elsewhere.
    static void RegisterProbe(const std::string& name, const std::string& keyword) {
        Shader::Register(
            {name, Shader::Find("Stage/UI")->source().vertex,
             "out vec4 o_color;\nvoid main() {\n#ifdef " + keyword +
                 "\n    o_color = vec4(1.0, 0.0, 0.0, 1.0);\n#else\n    o_color = vec4(0.0, 1.0, 0.0, 1.0);"
                 "\n#endif\n}\n"});
    }

    SpriteRenderer* AddSprite(std::shared_ptr<Texture> texture, Vec3 position, std::shared_ptr<Material> material) {
        Node* node = Node::Create("Sprite");
        node->transform()->SetPosition(position);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->sprite =
            std::make_shared<Sprite>(texture, Rect{0, 0, float(texture->width()), float(texture->height())}, Vec2(0.5f),
                                     float(texture->width()) / 0.75f);
        renderer->sharedMaterial = std::move(material);
        return renderer;
    }
};

TEST_F(MaterialTest, TheNamedShadersDrawWhatIsAskedOfThem) {
    AddCamera()->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    // Grey: the quadrants lose their colour, keeping their brightness.
    auto gray = std::make_shared<Material>("Game/UI/UIGrayColor");
    gray->EnableKeyword("STAGE_UI_GRAY");
    gray->SetFloat("_Saturation", 0);
    AddSprite(Quadrants(), {-0.5f, 0.5f, 0}, gray);
    // Scrolling: after half a second at one rectangle a second, the picture has moved by half.
    auto scrolling = std::make_shared<Material>("Game/Sprites/Sprites-UV");
    scrolling->SetFloat("_SpeedX", 1);
    AddSprite(Quadrants(), {-0.5f, -0.5f, 0}, scrolling);
    // A shader that nobody has: magenta.
    AddSprite(Quadrants(), {0.5f, -0.5f, 0}, std::make_shared<Material>("Game/NoSuchShader"));
    // The guide mask: dark everywhere but a round hole of radius 8 that fades over 4.
    QuadSource canvas;
    auto mask = std::make_shared<Material>("Game/UI/GuideMask");
    mask->EnableKeyword("_SHAPETYPE_CIRCLE");
    mask->SetFloat("_Radius", 8);
    mask->SetFloat("_CircleFade", 4);
    canvas.quads.push_back({{.material = DefaultMaterial("Stage/UI").get()}, {0, 0, 1, 1}, {}, {1, 1, 1, 1}});
    canvas.quads.push_back(
        {{.material = mask.get(), .sortingOrder = 1}, {0, 0, 1, 1}, {-16, -16, 32, 32}, {0, 0, 0.5f, 1}});
    Advance(25);
    ExpectErrors({"no shader is named \"Game/NoSuchShader\""});
    ExpectPicture("materials");
    const Rgba8 red = PixelAt(12, 44), green = PixelAt(28, 44);
    EXPECT_EQ(red.r, red.g);
    EXPECT_EQ(green.r, green.b);
    EXPECT_GT(green.g, red.g);
    EXPECT_EQ(PixelAt(10, 22), (Rgba8{255, 255, 255, 255}));  // white moved to where blue was
    EXPECT_EQ(PixelAt(10, 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(48, 16), (Rgba8{255, 0, 255, 255}));
    EXPECT_EQ(PixelAt(48, 48), (Rgba8{255, 255, 255, 255}));  // inside the hole
    EXPECT_EQ(PixelAt(34, 62), (Rgba8{0, 0, 128, 255}));      // outside it
    Advance(3);
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());  // told once
}

TEST_F(MaterialTest, PropertyBlocksLayOverASharedMaterialAndKeywordsSwitchVariants) {
    AddCamera();
    auto shared = std::make_shared<Material>("Game/UI/UIGrayColor");
    auto* left = AddSprite(Solid({255, 255, 255, 255}), {-0.5f, 0, 0}, shared);
    left->color = {1, 0, 0, 1};
    auto* right = AddSprite(Solid({255, 255, 255, 255}), {0.5f, 0, 0}, shared);
    PropertyBlock block;
    block.SetColor("_Color", {0, 0, 1, 1});
    right->SetPropertyBlock(block);
    Graphics::Render();
    Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(16, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(48, 32), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(Graphics::drawCalls(), 2);
    EXPECT_TRUE(right->HasPropertyBlock());

    // The renderer's own material is a copy: changing it leaves the shared one and the other renderer alone.
    left->material()->EnableKeyword("STAGE_UI_GRAY");
    left->material()->SetFloat("_Saturation", 0);
    EXPECT_NE(left->sharedMaterial, shared);
    EXPECT_FALSE(shared->IsKeywordEnabled("STAGE_UI_GRAY"));
    EXPECT_EQ(left->material()->keywordMask(), 1u);
    Graphics::Render();
    frame = Graphics::Screenshot();
    const Rgba8 grey = frame.At(16, 32);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_NEAR(grey.g, 76, 2);  // the red's brightness
    EXPECT_EQ(frame.At(48, 32), (Rgba8{0, 0, 255, 255}));
}

// The usual white is drawn by a variant of its own: a shader that tests STAGE_WHITE_VERTICES has it defined for a draw
// whose every vertex is opaque white, and only then, a draw that joins white and tinted pieces included.
TEST_F(MaterialTest, ADrawWhoseVerticesAreAllWhiteTakesTheWhiteVerticesVariant) {
    RegisterProbe("Test/WhiteVertices", "STAGE_WHITE_VERTICES");
    AddCamera()->backgroundColor = {0, 0, 0, 1};
    const auto material = [] { return std::make_shared<Material>("Test/WhiteVertices"); };
    auto texture = Solid({255, 255, 255, 255});
    AddSprite(texture, {-0.5f, 0.5f, 0}, material());
    AddSprite(texture, {0.5f, 0.5f, 0}, material())->color = {1, 1, 0.5f, 1};
    // One material and texture: the two are drawn in one call, which is not all white.
    auto shared = material();
    AddSprite(texture, {-0.5f, -0.5f, 0}, shared);
    AddSprite(texture, {0.5f, -0.5f, 0}, shared)->color = {1, 0.5f, 1, 1};
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(16, 16), (Rgba8{255, 0, 0, 255})) << "white";
    EXPECT_EQ(frame.At(48, 16), (Rgba8{0, 255, 0, 255})) << "tinted";
    EXPECT_EQ(frame.At(16, 48), (Rgba8{0, 255, 0, 255})) << "white, drawn with a tinted piece";
    EXPECT_EQ(frame.At(48, 48), (Rgba8{0, 255, 0, 255})) << "tinted, drawn with a white piece";
    EXPECT_EQ(Graphics::drawCalls(), 3);
}

// A camera whose view keeps w at 1 draws with STAGE_AFFINE_VIEW defined, where the engine's shaders interpolate
// straight (the same values for less work); one with perspective does not.
TEST_F(MaterialTest, AnOrthographicCameraTakesTheAffineViewVariant) {
    RegisterProbe("Test/AffineView", "STAGE_AFFINE_VIEW");
    Camera* camera = AddCamera();
    AddSprite(Solid({255, 255, 255, 255}), {0, 0, 0}, std::make_shared<Material>("Test/AffineView"));
    Graphics::Render();
    EXPECT_EQ(Graphics::Screenshot().At(32, 32), (Rgba8{255, 0, 0, 255})) << "orthographic";
    camera->orthographic = false;
    Graphics::Render();
    EXPECT_EQ(Graphics::Screenshot().At(32, 32), (Rgba8{0, 255, 0, 255})) << "with perspective";
}

TEST_F(MaterialTest, TheGreyShaderForSplitAtlasesTakesItsAlphaFromASecondTexture) {
    AddCamera()->backgroundColor = {0, 0, 1, 1};
    auto gray = std::make_shared<Material>("Game/UI/UIGrayColorEtc1");
    // Opaque on the left, clear on the right: the alpha texture's red says so.
    Pixels alpha({2, 1}, {0, 0, 0, 255});
    alpha.Set(0, 0, {255, 255, 255, 255});
    gray->SetTexture("_AlphaTex", std::make_shared<Texture>(std::move(alpha), TextureFilter::Point));
    AddSprite(Solid({255, 0, 0, 255}), {0, 0, 0}, gray)->transform()->SetLocalScale(Vec3(2));
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(20, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(44, 32), (Rgba8{0, 0, 255, 255}));
}

TEST_F(MaterialTest, ACanvasMasksWithTheStencilAndClipsWithTheScissor) {
    AddCamera();
    QuadSource canvas;
    const Material* ui = DefaultMaterial("Stage/UI").get();
    StencilState write{
        .enabled = true, .reference = 1, .compare = CompareFunction::Always, .pass = StencilOperation::Replace};
    StencilState test{.enabled = true, .reference = 1, .compare = CompareFunction::Equal};
    // The mask covers the left half without showing; the green square shows only within it.
    canvas.quads.push_back({{.material = ui, .stencil = write, .colorWrite = false}, {-1, -1, 1, 2}});
    canvas.quads.push_back(
        {{.material = ui, .sortingOrder = 1, .stencil = test}, {-0.5f, -0.5f, 1, 1}, {}, {0, 1, 0, 1}});
    // The red one is cut to the scissor's 8 pixels at the top.
    canvas.quads.push_back({{.material = ui, .sortingOrder = 2, .scissor = PixelRect{0, 56, 64, 8}},
                            {-1, 0.5f, 2, 0.5f},
                            {},
                            {1, 0, 0, 1}});
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(24, 32), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(frame.At(40, 32), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(32, 2), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(32, 10), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(Graphics::drawCalls(), 3);
}

TEST(MaterialAssetTest, ReadsShaderPropertiesAndKeywordsAndNamesTheFaults) {
    const auto load = [](std::string text) {
        AssetSource source{"Glow", "material", "bundles/fx/Glow.material.json", std::move(text),
                           [](std::string_view, std::string_view name) -> AssetPtr {
                               if (name != "noise") throw AssetError("no asset \"" + std::string(name) + "\"");
                               return std::make_shared<Texture>(Pixels({2, 2}));
                           }};
        return AssetCast<Material>(AssetKinds::Load(source));
    };
    auto material = load(R"({"shader": "Game/UI/GuideMask", "keywords": ["_SHAPETYPE_RECTANGLE"], "renderQueue": 3100,
                             "properties": {"_Width": 40, "_Color": "#FF000080", "_Offset": [1, 2], "_Noise": "noise"}})");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name(), "Glow");
    EXPECT_EQ(material->shaderName(), "Game/UI/GuideMask");
    EXPECT_EQ(material->keywordMask(), 2u);
    EXPECT_EQ(material->renderQueue(), 3100);
    EXPECT_EQ(material->GetFloat(PropertyToID("_Width")), 40);
    EXPECT_NEAR(material->color().a, 0.5f, 0.01f);
    EXPECT_EQ(material->GetVector(PropertyToID("_Offset")), Vec4(1, 2, 0, 0));
    EXPECT_EQ(material->GetTexture(PropertyToID("_Noise"))->width(), 2);

    const std::pair<const char*, const char*> faults[] = {
        {R"({"properties": {}})", "/shader: expected the name of a shader"},
        {R"({"shader": "Stage/UI", "colour": 1})", "/colour: unknown member"},
        {R"({"shader": "Stage/UI", "properties": {"_Color": "#GG"}})", "/properties/_Color: expected a colour"},
        {R"({"shader": "Stage/UI", "properties": {"_MainTex": "missing"}})", "/properties/_MainTex: no asset"},
        {R"({"shader": "Stage/UI", "keywords": "A"})", "/keywords: expected an array"},
        {R"({"shader": )", "Glow.material.json"},
    };
    for (const auto& [text, fault] : faults) {
        EXPECT_THAT([&] { load(text); },
                    testing::ThrowsMessage<AssetError>(
                        testing::AllOf(testing::HasSubstr("bundles/fx/Glow.material.json"), testing::HasSubstr(fault))))
            << text;
    }
}

}  // namespace
}  // namespace stage
