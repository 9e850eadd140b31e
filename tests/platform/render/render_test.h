#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "support/engine_test.h"

namespace stage {

/// The folder "reference" beside a test's source file, given as __FILE__: the compiler may name it from the build
/// folder, two above the test program.
std::filesystem::path ReferenceFolderOf(const char* sourceFile);

/// The stepped engine drawing into a small picture off screen, or with the null twin.
class RenderTest : public EngineTest {
protected:
    static constexpr Vec2i SIZE{64, 64};

    explicit RenderTest(GraphicsMode mode = GraphicsMode::Offscreen);
    ~RenderTest() override;

    /// A camera at (0, 0, -10) looking along +z; orthographic shows 2 units from bottom to top.
    Camera* AddCamera(bool orthographic = true, float depth = 0);
    /// Four pixels: red lower left, green lower right, blue upper left, white upper right.
    static std::shared_ptr<Texture> Quadrants();
    static std::shared_ptr<Texture> Solid(Rgba8 color, Vec2i size = {4, 4});

    /// Draws a frame and compares it with reference/NAME.png, each channel within `tolerance`, allowing a few
    /// stray pixels on edges. A missing reference is written from this frame, for a person to look at, and fails.
    void ExpectPicture(const std::string& name, int tolerance = 8);
    /// The same against `folder`/NAME.png, for frames of any size.
    void ExpectPicture(const std::filesystem::path& folder, const std::string& name, int tolerance = 8);
    /// The pixel of the last frame, from the lower left, as screen points go.
    Rgba8 PixelAt(int x, int y) const;

private:
    Pixels _frame;
};

}  // namespace stage
