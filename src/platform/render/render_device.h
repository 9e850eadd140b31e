#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace stage {

/// A picture in memory: RGBA, 8 bits a channel, straight alpha, the top row first.
struct Pixels {
    Vec2i size{0, 0};
    std::vector<uint8_t> rgba;

    Pixels() = default;
    Pixels(Vec2i size, Rgba8 fill = {});
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 color);
};

/// What every drawing takes: a position in world space, a colour and two sets of texture coordinates.
struct Vertex {
    Vec3 position{0};
    Rgba8 color;
    Vec2 uv0{0};
    Vec2 uv1{0};
};

/// A picture or a compiled program on the device; 0 names none.
using TextureId = uint32_t;
using ProgramId = uint32_t;

enum class TextureFilter { Bilinear, Point };
enum class TextureWrap { Clamp, Repeat };

enum class BlendMode {
    Opaque,
    /// Straight alpha over what is there.
    Alpha,
    /// Adds the colour, weighted by its alpha.
    Additive,
};

enum class CompareFunction { Always, Never, Less, LessEqual, Equal, NotEqual, GreaterEqual, Greater };
enum class StencilOperation { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert };

/// Off by default. Masks write a reference and nested content tests against it.
struct StencilState {
    bool enabled = false;
    uint8_t reference = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    CompareFunction compare = CompareFunction::Always;
    StencilOperation pass = StencilOperation::Keep;
    bool operator==(const StencilState&) const = default;
};

/// A rectangle of pixels; (x, y) is its lower left corner, as screen points are.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The fixed-function state of one draw.
struct DrawState {
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = false;
    bool depthWrite = false;
    bool cullBack = false;
    bool colorWrite = true;
    StencilState stencil;
    /// Pixels outside are left alone.
    std::optional<PixelRect> scissor;
    bool operator==(const DrawState&) const = default;
};

/// One value of a program's uniform, by its name in the program source.
struct Uniform {
    std::string_view name;
    Vec4 value{0};
    /// A matrix takes the place of the value when set.
    const Mat4* matrix = nullptr;
    /// 1 for a float uniform, 4 for a vec4.
    int components = 4;
};

/// A texture bound to a sampler of the program, by the sampler's name.
struct TextureBinding {
    std::string_view name;
    TextureId texture = 0;
};

/// Everything one draw call takes. Vertices are triangles through `indices`.
struct DrawCall {
    ProgramId program = 0;
    std::span<const Vertex> vertices;
    std::span<const uint32_t> indices;
    std::span<const Uniform> uniforms;
    std::span<const TextureBinding> textures;
    DrawState state;
};

enum ClearFlags : uint32_t { CLEAR_NONE = 0, CLEAR_COLOR = 1, CLEAR_DEPTH = 2, CLEAR_STENCIL = 4 };

/// What draws: the GL ES back end on a window or off screen, or the null twin that draws nothing. Every call into the
/// graphics library goes through here. Main thread only.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    /// "gl-window", "gl-offscreen" or "null".
    virtual std::string_view name() const = 0;
    /// False for the null twin: nothing drawn can be read back.
    virtual bool drawsPixels() const = 0;
    /// The graphics memory in MB when the driver tells it, else 0.
    virtual int64_t memoryMegabytes() const { return 0; }

    /// `rgba` holds size.x × size.y pixels, the top row first. Throws Error for a size that the device cannot take.
    virtual TextureId CreateTexture(Vec2i size, const uint8_t* rgba, TextureFilter filter, TextureWrap wrap) = 0;
    /// Replaces a part of the texture, for pictures that grow while they are used, such as glyph pages.
    virtual void UpdateTexture(TextureId texture, Vec2i offset, Vec2i size, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    /// GLSL ES 3.00 sources without their #version line. Throws Error with the compiler's log, naming `name`.
    virtual ProgramId CreateProgram(std::string_view name, std::string_view vertexSource,
                                    std::string_view fragmentSource) = 0;

    /// Starts drawing a frame of `size` pixels: the back buffer, or the off-screen picture.
    virtual void BeginFrame(Vec2i size) = 0;
    /// Draws into `texture`, made by CreateTexture, from now until EndTarget, with a depth and stencil buffer of its
    /// own; the viewport becomes the whole texture.
    virtual void BeginTarget(TextureId texture) = 0;
    /// Draws into the frame again.
    virtual void EndTarget() = 0;
    virtual void SetViewport(const PixelRect& viewport) = 0;
    virtual void Clear(uint32_t flags, const Color& color, float depth = 1) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    /// Ends the frame: shows it on the window, where the picture stays for ReadPixels off screen.
    virtual void EndFrame() = 0;
    /// For a device that shows a frame only when the next begins: shows the ended frame now if the driver has
    /// finished drawing it, so that it is seen without waiting for the next frame's work.
    virtual void PresentIfDrawn() {}
    /// The last frame drawn. Empty for the null twin, and on a window unless frames are kept.
    virtual Pixels ReadPixels() = 0;
    /// While on, every frame is kept for ReadPixels; on a window that costs a read-back a frame.
    virtual void KeepFrames(bool keep) { (void)keep; }

    /// Draw calls since BeginFrame, counted as asked for, whether the frame is then drawn or not.
    int drawCalls() const { return _drawCalls; }
    /// Frames that the device drew, leaving out those that it found it need not draw again.
    int64_t framesDrawn() const { return _framesDrawn; }

protected:
    int _drawCalls = 0;
    int64_t _framesDrawn = 0;
};

/// The twin for headless runs: keeps count, draws nothing, and needs no graphics library.
std::unique_ptr<RenderDevice> MakeNullDevice();

}  // namespace stage
