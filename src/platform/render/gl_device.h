#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/render/render_device.h"

namespace stage {

/// The window that a GL device shows its frames on: `present` swaps its buffers; `backBufferSize` is the size of its
/// back buffer, or zero when that buffer lacks the depth and stencil that drawing needs.
struct GlSurface {
    std::function<void()> present;
    std::function<Vec2i()> backBufferSize;
};

/// The GL ES 3.0 back end, on whatever context is current. Without a surface it draws every frame into a picture of
/// its own, which stays for ReadPixels. On a surface it draws straight into the window's back buffer when the frame
/// is the buffer's size (reading it back before showing it while frames are kept), and otherwise into its picture,
/// which it then copies to the window. `release`, when given, runs last, once the device has let go of everything it
/// made: the owner of the context ends it there.
std::unique_ptr<RenderDevice> MakeGlDevice(std::string_view name, std::optional<GlSurface> surface,
                                           std::function<void()> release = nullptr);

/// The GL back end on a context of EGL's surfaceless platform: no display needed. Throws Error, saying what is
/// missing, where there is none.
std::unique_ptr<RenderDevice> MakeOffscreenDevice();

}  // namespace stage
