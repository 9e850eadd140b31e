/*
 * Implements the in-memory picture and the device that draws nothing. The null device still hands
 * out ids and counts draw calls and frames, so callers can run their usual sequence of calls
 * against it, but ReadPixels gives an empty picture.
 */
#include "platform/render/render_device.h"

namespace stage {

// A negative width or height becomes 0, which leaves the picture without bytes.
Pixels::Pixels(Vec2i size_, Rgba8 fill) : size(glm::max(size_, Vec2i(0))) {
    rgba.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    for (size_t at = 0; at < rgba.size(); at += 4) {
        rgba[at] = fill.r;
        rgba[at + 1] = fill.g;
        rgba[at + 2] = fill.b;
        rgba[at + 3] = fill.a;
    }
}

Rgba8 Pixels::At(int x, int y) const {
    // Rows follow each other without padding, 4 bytes a pixel: in a picture 4 wide, (1, 2) starts
    // at byte (2 * 4 + 1) * 4 = 36. Both coordinates must lie inside the size.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

void Pixels::Set(int x, int y, Rgba8 color) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 4;
    rgba[at] = color.r;
    rgba[at + 1] = color.g;
    rgba[at + 2] = color.b;
    rgba[at + 3] = color.a;
}

namespace {

class NullDevice final : public RenderDevice {
public:
    std::string_view name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    // Textures and programs share one counter, raised before use, so the first id is 1 and 0 stays
    // free to mean none.
    TextureId CreateTexture(Vec2i, const uint8_t*, TextureFilter, TextureWrap) override { return ++_lastId; }
    void UpdateTexture(TextureId, Vec2i, Vec2i, const uint8_t*) override {}
    void DestroyTexture(TextureId) override {}
    ProgramId CreateProgram(std::string_view, std::string_view, std::string_view) override { return ++_lastId; }
    void BeginFrame(Vec2i) override { _drawCalls = 0; }
    void BeginTarget(TextureId) override {}
    void EndTarget() override {}
    void SetViewport(const PixelRect&) override {}
    void Clear(uint32_t, const Color&, float) override {}
    void Draw(const DrawCall& call) override {
        // A call without vertices, indices or a program is not counted.
        if (!call.vertices.empty() && !call.indices.empty() && call.program) ++_drawCalls;
    }
    void EndFrame() override { ++_framesDrawn; }
    Pixels ReadPixels() override { return {}; }

private:
    uint32_t _lastId = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> MakeNullDevice() {
    return std::make_unique<NullDevice>();
}

}  // namespace stage
