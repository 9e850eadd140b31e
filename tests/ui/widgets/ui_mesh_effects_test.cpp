/*
 * Checks two effects that rewrite the mesh of a UI graphic: a colour gradient and a mirror that
 * draws half and copies it. Most checks hand ModifyMesh a mesh built by hand and look at its
 * vertices afterwards. The sliced cases let a real image build its mesh with the mirror attached,
 * and MirrorSliced sums the result up as edge positions and a vertex count.
 */
#include "ui/widgets/ui_mesh_effects.h"

#include <gmock/gmock.h>

#include <set>

#include "platform/canvas/image.h"
#include "platform/canvas/vertex_helper.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "platform/scene/rect_transform.h"
#include "support/engine_test.h"
#include "ui/widgets/ui_image.h"

namespace stage {
namespace {

using testing::ElementsAre;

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
    // Two quads side by side, meeting at x = 0, tell a gradient for each quad from one across the
    // whole mesh. ModifyMesh changes its argument in place, so every mode below works on a copy of
    // this mesh.
    mesh.AddRect({-10, -5}, {0, 5}, {0, 0}, {1, 1}, white);
    mesh.AddRect({0, -5}, {10, 5}, {0, 0}, {1, 1}, white);

    effect->mGradientDirection = GradientDirection::Horizontal;
    VertexHelper self = mesh;
    effect->ModifyMesh(self);
    // Each quad has its two left corners first and its two right ones after them, so the colours
    // restart at the fifth vertex.
    EXPECT_THAT(Colors(self), ElementsAre(red, red, blue, blue, red, red, blue, blue)) << "the left edge of each";

    effect->mGradientMode = GradientMode::TextAll;
    VertexHelper all = mesh;
    effect->ModifyMesh(all);
    EXPECT_EQ(all.vertices()[0].color, red);
    // Vertex 3 is a right corner of the first quad, at x = 0 in a mesh from -10 to 10; half of 255
    // rounds to 128.
    EXPECT_EQ(all.vertices()[3].color, (Rgba8{128, 0, 128, 255})) << "halfway across the whole mesh";
    EXPECT_EQ(all.vertices()[6].color, blue);

    effect->mGradientMode = GradientMode::RectSize;
    VertexHelper rect = mesh;
    effect->ModifyMesh(rect);
    EXPECT_EQ(rect.vertices()[0].color, blue) << "the rectangle's horizontal blend starts at the right";
    EXPECT_EQ(rect.vertices()[6].color, red);

    // A mesh without vertices has no extent to blend across, and must come back empty.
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
    // The mirror turns the indexed quad of 4 vertices into a plain list of 6, one for each index,
    // and then doubles it: the first 6 are the original, the last 6 the copy.
    ASSERT_EQ(mesh.vertices().size(), 12u);
    EXPECT_EQ(mesh.indices().size(), 12u);
    float least = 100, most = -100;
    for (size_t at = 0; at < 6; ++at) most = std::max(most, mesh.vertices()[at].position.x);
    for (size_t at = 6; at < 12; ++at) least = std::min(least, mesh.vertices()[at].position.x);
    EXPECT_EQ(most, 0) << "the original fills the left half";
    EXPECT_EQ(least, 0) << "the copy the right half";
    EXPECT_EQ(mesh.vertices()[6].uv0, mesh.vertices()[5].uv0) << "the same texels, mirrored";

    VertexHelper big;
    // 1366 quads give 8196 indices and the extra triangle 3 more, 8199, which puts the mesh over
    // the 8192 asserted below.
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
    // Sets drop repeated values and keep the rest sorted, so each one reads as the list of slice
    // edges along the chosen axis.
    std::set<float> half, copy;
    size_t vertices = 0;
    bool allTrianglesHaveArea = true;
};

// Axis 0 collects x and axis 1 collects y. The node is destroyed before returning, so only the
// summary outlives the call.
MirroredSlices MirrorSliced(Vec2 size, MirrorType type, int axis) {
    Node* node = Node::CreateRect("m");
    node->rectTransform()->SetSizeDelta(size);
    auto* image = node->AddComponent<Image>();
    image->SetSprite(std::make_shared<Sprite>(Texture::White(), Rect{0, 0, 100, 100}, Vec2(0.5f), 100, Vec4(20)));
    image->SetType(ImageType::Sliced);
    node->AddComponent<Mirror>()->SetMirrorType(type);
    // Builds the image's mesh with the mirror's change already in it, so ModifyMesh is not called
    // by hand here.
    image->UpdateGeometry();
    const std::vector<Vertex>& vertices = image->mesh().vertices();
    MirroredSlices seen;
    seen.vertices = vertices.size();
    for (size_t at = 0; at < vertices.size(); ++at) {
        (at < vertices.size() / 2 ? seen.half : seen.copy).insert(vertices[at].position[axis]);
        // The mirrored mesh is a plain triangle list, so every third vertex starts a triangle. A
        // slice squeezed to nothing would leave a triangle with two corners on the same spot.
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
    // Nine slices of 6 vertices make 54, and the mirror doubles them.
    EXPECT_EQ(wide.vertices, 2u * 54);
    EXPECT_THAT(wide.half, ElementsAre(-100, -80, -20, 0));
    EXPECT_THAT(wide.copy, ElementsAre(0, 20, 80, 100));

    // 60 wide: the borders (40) exceed the half (30) and take 15 each; the collapsed middle column goes.
    MirroredSlices narrow = MirrorSliced({60, 100}, MirrorType::Horizontal, 0);
    // Two columns of three rows are left: 6 quads of 6 vertices make 36, doubled.
    EXPECT_EQ(narrow.vertices, 2u * 36);
    EXPECT_THAT(narrow.half, ElementsAre(-30, -15, 0));
    EXPECT_THAT(narrow.copy, ElementsAre(0, 15, 30));
    EXPECT_TRUE(narrow.allTrianglesHaveArea);

    // The same upwards: the upper half keeps the top edge where it is.
    MirroredSlices low = MirrorSliced({100, 60}, MirrorType::Vertical, 1);
    // 60 high leaves a half of 30, less than the two borders of 20, so they share it at 15 each,
    // as across.
    EXPECT_THAT(low.half, ElementsAre(0, 15, 30));
    EXPECT_THAT(low.copy, ElementsAre(-30, -15, 0));
    MirroredSlices tall = MirrorSliced({100, 200}, MirrorType::Vertical, 1);
    EXPECT_THAT(tall.half, ElementsAre(0, 20, 80, 100));

    // A quarter: the upper left quarter and three copies of it.
    MirroredSlices quarter = MirrorSliced({60, 60}, MirrorType::Quarter, 0);
    // Both directions lose their middle slice, so the quarter has 2 × 2 quads, or 24 vertices,
    // drawn four times.
    EXPECT_EQ(quarter.vertices, 4u * 24) << "a middle row and column collapsed: 4 of 9 quads are left";
    EXPECT_TRUE(quarter.allTrianglesHaveArea);
}

}  // namespace
}  // namespace stage
