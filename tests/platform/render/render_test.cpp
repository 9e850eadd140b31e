/*
 * Starts the graphics at a fixed small size for each test, stops them afterwards, and supplies
 * ready cameras and textures. ExpectPicture draws a frame, keeps it in _frame and compares it with
 * a stored PNG; PixelAt reads that kept frame, so it needs an ExpectPicture call before it and
 * does not see later renders.
 */
#include "render_test.h"

#include <filesystem>

#include "platform/engine/device.h"
#include "platform/scene/node.h"
#include "platform/scene/transform.h"
#include "platform/util/file.h"

namespace stage {
namespace {

std::filesystem::path ReferenceFolder() {
    return ReferenceFolderOf(__FILE__);
}

}  // namespace

std::filesystem::path ReferenceFolderOf(const char* sourceFile) {
    std::filesystem::path source(sourceFile);
    if (source.is_relative()) {
        // The link to the running program makes this independent of the working directory: for
        // /b/bin/t, "../tests/x.cpp" becomes /b/../tests/x.cpp, which is normalised below to
        // /tests/x.cpp.
        source = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / source;
    }
    return source.lexically_normal().parent_path() / "reference";
}

RenderTest::RenderTest(GraphicsMode mode) {
    Graphics::Start(mode, SIZE);
    Device::SetScreen(SIZE, 160);
}

RenderTest::~RenderTest() {
    Graphics::Stop();
}

Camera* RenderTest::AddCamera(bool orthographic, float depth) {
    Node* node = Node::Create("Camera");
    node->transform()->SetPosition({0, 0, -10});
    auto* camera = node->AddComponent<Camera>();
    camera->orthographic = orthographic;
    // Half the visible height: 2 units over 64 pixels make 32 pixels a unit, the scale behind the
    // pixel positions in the tests.
    camera->orthographicSize = 1;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = COLOR_BLACK;
    camera->depth = depth;
    return camera;
}

std::shared_ptr<Texture> RenderTest::Quadrants() {
    Pixels pixels({2, 2});
    // Rows count downwards from the top, so y = 1 is the lower row.
    pixels.Set(0, 1, {255, 0, 0, 255});
    pixels.Set(1, 1, {0, 255, 0, 255});
    pixels.Set(0, 0, {0, 0, 255, 255});
    pixels.Set(1, 0, {255, 255, 255, 255});
    return std::make_shared<Texture>(std::move(pixels), TextureFilter::Point);
}

std::shared_ptr<Texture> RenderTest::Solid(Rgba8 color, Vec2i size) {
    return std::make_shared<Texture>(Pixels(size, color), TextureFilter::Point);
}

void RenderTest::ExpectPicture(const std::string& name, int tolerance) {
    ExpectPicture(ReferenceFolder(), name, tolerance);
    EXPECT_EQ(_frame.size, SIZE);
}

void RenderTest::ExpectPicture(const std::filesystem::path& folder, const std::string& name, int tolerance) {
    Graphics::Render();
    _frame = Graphics::Screenshot();
    const auto reference = folder / (name + ".png");
    if (!std::filesystem::exists(reference)) {
        SavePng(_frame, reference);
        // FAIL leaves only this function: the calling test goes on, with _frame already set for
        // PixelAt.
        FAIL() << reference << " did not exist: it has been drawn now; look at it before keeping it";
    }
    const Pixels expected = DecodePicture(ReadFile(reference), reference.string());
    ASSERT_EQ(expected.size, _frame.size);
    int strays = 0;
    for (size_t at = 0; at < expected.rgba.size(); at += 4) {
        for (size_t channel = 0; channel < 4; ++channel) {
            if (std::abs(int(expected.rgba[at + channel]) - int(_frame.rgba[at + channel])) > tolerance) {
                ++strays;
                // A pixel counts once, however many of its channels differ.
                break;
            }
        }
    }
    // Rasterisers may differ by a pixel along edges.
    EXPECT_LE(strays, _frame.size.x / 2) << name << ": " << strays << " pixels differ from " << reference;
    // A frame 64 wide may have 32 strays; from 33 on, the drawn frame is also saved for comparing
    // by eye.
    if (strays > _frame.size.x / 2) SavePng(_frame, std::filesystem::temp_directory_path() / (name + ".actual.png"));
}

Rgba8 RenderTest::PixelAt(int x, int y) const {
    // The frame's row 0 is its top, so y = 0 reads row 63 of 64.
    return _frame.At(x, _frame.size.y - 1 - y);
}

}  // namespace stage
