#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

#include "platform/engine/device.h"
#include "platform/engine/engine.h"
#include "platform/render/gl_device.h"
#include "platform/util/error.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"

namespace stage {
namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    /// The window system has lost what the window shows, or shows it anew.
    bool damaged = true;
    std::vector<std::function<void(const SDL_Event&)>> listeners;
};

WindowState& State() {
    return Immortal<WindowState>();
}

/// The largest size of the aspect of `wanted` that fits within `room`, never larger than asked.
Vec2i Fit(Vec2i wanted, Vec2i room) {
    const float scale = std::min({1.f, static_cast<float>(room.x) / static_cast<float>(wanted.x),
                                  static_cast<float>(room.y) / static_cast<float>(wanted.y)});
    return glm::max(Vec2i(1), Vec2i(Vec2(wanted) * scale));
}

}  // namespace

void Window::PollEvents() {
    auto& state = State();
    if (!state.window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) Engine::Quit();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Device::SetScreen(Window::drawableSize(), Device::dpi());
        }
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
             event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            state.damaged = true;
        }
        // By index: a listener may add another.
        for (size_t index = 0; index < state.listeners.size(); ++index) {
            const auto listener = state.listeners[index];
            Guarded([&] { listener(event); });
        }
    }
}

void Window::Open(std::optional<Vec2i> size, const char* title) {
    auto& state = State();
    if (state.window) return;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw Error(Format("no window can be opened: {0}", SDL_GetError()));
    }
    // On X11 the GL ES context comes through GLX where it offers one (SDL turns to EGL where it does not): Mesa's
    // software GLX shows a frame at half the cost of its EGL.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn straight into the window's back buffer when it has the depth and stencil that masks need.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Vec2i windowSize = size.value_or(PORTRAIT);
    SDL_Rect usable;
    if (!size && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Room for the title bar and the borders.
        windowSize = Fit(PORTRAIT, {usable.w - 16, usable.h - 48});
    }
    state.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowSize.x, windowSize.y,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state.window) throw Error(Format("no window can be opened: {0}", SDL_GetError()));
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        throw Error(Format("the window has no GL ES 3.0 context: {0}", reason));
    }
    SDL_GL_MakeCurrent(state.window, state.context);
    SDL_GL_SetSwapInterval(0);
    float dpi = Device::dpi();
    SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr);
    Device::SetScreen(drawableSize(), dpi > 0 ? dpi : Device::dpi());
}

bool Window::isOpen() {
    return State().window != nullptr;
}

std::unique_ptr<RenderDevice> Window::MakeDevice() {
    if (!isOpen()) throw Error("a window device needs an open window");
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    const bool drawable = depth >= 16 && stencil >= 8;
    State().damaged = true;
    return MakeGlDevice("gl-window", GlSurface{[] {
                                                   if (State().window) SDL_GL_SwapWindow(State().window);
                                               },
                                               [drawable] { return drawable ? drawableSize() : Vec2i(0); },
                                               [] { return std::exchange(State().damaged, false); }});
}

Vec2i Window::drawableSize() {
    Vec2i size{0, 0};
    if (State().window) SDL_GL_GetDrawableSize(State().window, &size.x, &size.y);
    return size;
}

void Window::Close() {
    auto& state = State();
    if (!state.window) return;
    SDL_GL_DeleteContext(state.context);
    SDL_DestroyWindow(state.window);
    state.window = nullptr;
    state.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    State().listeners.push_back(std::move(listener));
}

}  // namespace stage
