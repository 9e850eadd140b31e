#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/render/render_device.h"

namespace stage {

/// The window that a GL device shows its frames on: `present` swaps its buffers; `backBufferSize` is the size of its
/// back buffer, or zero when that buffer lacks the depth and stencil that drawing needs; `damaged`, when given, tells
/// once whether the window system has lost what the window showed, so that a frame like the last is shown again.
struct GlSurface {
    std::function<void()> present;
    std::function<Vec2i()> backBufferSize;
    std::function<bool()> damaged;
};

/// The GL ES 3.0 back end, on whatever context is current. Without a surface it draws every frame into a picture of
/// its own, which stays for ReadPixels. On a surface it draws straight into the window's back buffer when the frame
/// is the buffer's size (reading it back before showing it while frames are kept), and otherwise into its picture,
/// which it then copies to the window. A frame is shown when the next one, wholly recorded, begins drawing, so that the
/// driver draws it while the game works out and records the next, or at the next frame's input stage when the driver
/// has drawn it by then. A frame
/// is recorded as it is asked for and drawn when it ends; one that asks for exactly what the last drawn frame did, into
/// buffers it wholly clears first, with no texture or program changed since, is not drawn or shown again: the picture
/// already holds it. `release`, when given, runs last, once the device has let go of everything it made: the owner of
/// the context ends it there.
std::unique_ptr<RenderDevice> MakeGlDevice(std::string_view name, std::optional<GlSurface> surface,
                                           std::function<void()> release = nullptr);

/// The GL back end on a context of EGL's surfaceless platform: no display needed. Throws Error, saying what is
/// missing, where there is none.
std::unique_ptr<RenderDevice> MakeOffscreenDevice();

}  // namespace stage
