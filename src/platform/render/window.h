#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/math/vector.h"
#include "platform/render/render_device.h"

union SDL_Event;

namespace stage {

/// The one window: resizable, portrait unless a size is given, as large as fits the desktop, with a GL ES 3.0
/// context. It reads the window system's events in the input stage of each frame: closing the window quits the
/// engine, a new size reaches Device::screenSize, and every event goes to the listeners. Main thread only.
class Window {
public:
    /// The shape of the window when no size is asked for: a phone held upright.
    static constexpr Vec2i PORTRAIT{750, 1334};

    /// Opens the window, `size` pixels or PORTRAIT scaled down to fit the desktop. Throws Error when no window or no
    /// GL ES 3.0 context can be had.
    static void Open(std::optional<Vec2i> size, const char* title = "Stage");
    static bool isOpen();
    /// The window's events since the last frame; nothing while no window is open. The frame's input stage.
    static void PollEvents();
    /// The device that draws on it, made with the window.
    static std::unique_ptr<RenderDevice> MakeDevice();
    /// Pixels that can be drawn into.
    static Vec2i drawableSize();
    static void Close();

    /// Runs for every event that the window system sends, after the window has handled it.
    static void AddEventListener(std::function<void(const SDL_Event&)> listener);
};

}  // namespace stage
