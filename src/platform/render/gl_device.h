#pragma once

#include <functional>
#include <memory>

#include "platform/render/render_device.h"

namespace stage {

/// The GL ES 3.0 back end, on whatever context is current. It draws every frame into a picture of its own, so that a
/// window and off screen show the same frame and either can be read back; `present`, when given, copies that
/// picture to the current context's window and swaps. `release`, when given, runs last, once the device has let go of
/// everything it made: the owner of the context ends it there.
std::unique_ptr<RenderDevice> MakeGlDevice(std::string_view name, std::function<void()> present,
                                           std::function<void()> release = nullptr);

/// The GL back end on a context of EGL's surfaceless platform: no display needed. Throws Error, saying what is
/// missing, where there is none.
std::unique_ptr<RenderDevice> MakeOffscreenDevice();

}  // namespace stage
