#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_device.h"

namespace stage {

/// What adds geometry to the cameras' drawing besides the renderers: the canvases. Its pieces sort among the
/// renderers' by their sorting layer and order, so a canvas interleaves with sprites.
class DrawSource {
public:
    virtual ~DrawSource() = default;
    /// Adds what `camera` shows of this source. The source tests the camera's culling mask itself.
    virtual void Collect(const Camera& camera, DrawList& list) = 0;
};

/// How the engine draws: on a window, off screen, or not at all.
enum class GraphicsMode { Window, Offscreen, Null };

/// The drawing of each frame: every enabled camera by depth, each clearing as it says and drawing its renderers and
/// the sources' pieces in order, joined into as few draw calls as the pieces allow. Until Start, and in headless
/// runs, the null twin stands in, so that all else runs without a graphics library. Main thread only.
class Graphics {
public:
    /// Opens the window, or the off-screen context, and draws at the Drawing stage of every frame from now on.
    /// Where neither can be had, the error is logged and the null twin draws. `size` is the window's, or the
    /// off-screen picture's (by default the screen's).
    static void Start(GraphicsMode mode, std::optional<Vec2i> size = std::nullopt);
    /// Lets go of the device and closes the window.
    static void Stop();
    /// Shows the last frame if the driver has finished it; from Start on. The frame's input stage.
    static void PresentIfDrawn();
    /// Draws the frame; from Start on. The frame's drawing stage.
    static void DrawFrame();
    static GraphicsMode mode();
    static RenderDevice& device();
    /// Changes whenever the device does, so that textures and programs know to be made again.
    static uint32_t deviceGeneration();

    /// Draws one frame now, as the Drawing stage does.
    static void Render();
    /// The Drawing stage draws nothing for the next `frames` frames: a run that knows its length draws only its last.
    /// A frame in which the engine is quitting is drawn all the same, as the last of a run that ends early.
    static void SkipFrames(int64_t frames);
    /// Draw calls of the last frame.
    static int drawCalls();
    /// Frames drawn since the device started. A frame that would draw exactly what the picture already holds is not
    /// drawn again, nor shown, on a window or off screen.
    static int64_t framesDrawn();

    /// While on, each frame is kept for Screenshot: a window draws straight into its own buffers, which cannot be
    /// read once shown, so it reads each frame back first. Off screen frames can always be read.
    static void KeepFrames(bool keep);
    /// The last frame drawn; empty when nothing can be read back.
    static Pixels Screenshot();
    /// Writes the last frame as a PNG. Throws Error when there is none, as in a null run, or it cannot be written.
    static void SaveScreenshot(const std::filesystem::path& path);

    static void AddSource(DrawSource* source);
    static void RemoveSource(DrawSource* source);
};

}  // namespace stage
