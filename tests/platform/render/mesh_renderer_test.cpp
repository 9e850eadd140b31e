#include "platform/render/mesh_renderer.h"

#include <cstring>

#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/format.h"
#include "render_test.h"

namespace stage {
namespace {

std::string Base64(std::string_view bytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t count = std::min<size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (size_t byte = 0; byte < 3; ++byte) {
            group = group << 8 | (byte < count ? uint8_t(bytes[at + byte]) : 0u);
        }
        for (size_t digit = 0; digit < 4; ++digit)
            text += digit <= count ? DIGITS[group >> (18 - 6 * digit) & 63] : '=';
    }
    return text;
}

/// A square of side 1 facing glTF's +z, red, with its buffer embedded; `indices` replaces its triangles.
std::string Square(std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3}, std::string uri = "") {
    const float positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    std::string buffer(reinterpret_cast<const char*>(positions), sizeof(positions));
    buffer.append(reinterpret_cast<const char*>(indices.data()), indices.size() * 2);
    if (uri.empty()) uri = "data:application/octet-stream;base64," + Base64(buffer);
    return Format(R"({{"asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"mesh": 0, "translation": [0.25, 0, 0]}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0}}, "indices": 1, "material": 0}}]}}],
        "materials": [{{"pbrMetallicRoughness": {{"baseColorFactor": [1, 0, 0, 1]}}}}],
        "buffers": [{{"byteLength": {0}, "uri": "{1}"}}],
        "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": 48}},
                        {{"buffer": 0, "byteOffset": 48, "byteLength": {2}}}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                        "min": [-0.5, -0.5, 0], "max": [0.5, 0.5, 0]}},
                      {{"bufferView": 1, "componentType": 5123, "count": {3}, "type": "SCALAR"}}]}})",
                  buffer.size(), uri, indices.size() * 2, indices.size());
}

std::shared_ptr<Mesh> Load(std::string text) {
    AssetSource source{"Square", "gltf", "bundles/models/Square.gltf", std::move(text), nullptr};
    return AssetCast<Mesh>(AssetKinds::Load(source));
}

class MeshRendererTest : public RenderTest {};

TEST_F(MeshRendererTest, DrawsAGltfMeshFacingTheCameraWithDepth) {
    Camera* camera = AddCamera(false);
    // The front of a glTF model faces its +z: the camera looks at it from there.
    camera->transform()->SetPosition({0, 0, 3});
    camera->transform()->SetEulerAngles({0, 180, 0});
    camera->fieldOfView = 60;
    const auto mesh = Load(Square());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->positions.size(), 4u);
    EXPECT_EQ(mesh->indices.size(), 6u);
    // glTF's x is turned round: its node's offset of +0.25 lies at -0.25 here.
    EXPECT_FLOAT_EQ(mesh->positions[0].x, 0.25f);
    Node* node = Node::Create("Model");
    node->AddComponent<MeshFilter>()->sharedMesh = mesh;
    node->AddComponent<MeshRenderer>();
    // A nearer square in front of half of it hides that half, whatever the order of drawing.
    Node* nearer = Instantiate(node);
    nearer->transform()->SetPosition({-0.5f, 0, 1});
    nearer->GetComponent<MeshRenderer>()->material()->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
    nearer->GetComponent<MeshRenderer>()->sortingOrder = -1;
    ExpectPicture("mesh");
    // Turned round, the camera shows +x on the left: the red square spans 27 to 46, the nearer dark one 39 onwards.
    EXPECT_EQ(PixelAt(20, 32), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(PixelAt(32, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(44, 32), (Rgba8{128, 0, 0, 255}));
    // Seen from behind, the square is culled.
    camera->transform()->SetPosition({0, 0, -3});
    camera->transform()->SetEulerAngles({0, 0, 0});
    Graphics::Render();
    const Pixels frame = Graphics::Screenshot();
    EXPECT_EQ(frame.At(32, 32), (Rgba8{0, 0, 0, 255}));
}

TEST(GltfTest, RefusesOutsideFilesAndBrokenGeometry) {
    const std::pair<std::string, std::string> faults[] = {
        {Square({0, 1, 2}, "../../secret.bin"), "secret.bin"},
        {Square({0, 1, 9}), "index"},
        {"{\"asset\": ", "expected a glTF mesh"},
    };
    for (const auto& [text, fault] : faults) {
        EXPECT_THAT([&] { Load(text); },
                    testing::ThrowsMessage<AssetError>(
                        testing::AllOf(testing::HasSubstr("bundles/models/Square.gltf"), testing::HasSubstr(fault))));
    }
}

}  // namespace
}  // namespace stage
