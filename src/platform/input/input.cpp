/*
 * Turns SDL window events into pointer and text input and keeps the state that polling reads.
 * OnWindowEvent translates coordinates and finger ids, then calls the public Input entry points,
 * which recorded input calls too. Each entry point updates the shared InputState first and
 * notifies EventSystem last, so a handler that polls Input already sees the new state. Presses,
 * releases, touches and text carry the number of the frame they came in, and queries compare it
 * with the current frame, so no reset step runs between frames.
 */
#include "platform/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/engine/clock.h"
#include "platform/engine/device.h"
#include "platform/input/event_system.h"
#include "platform/render/window.h"
#include "platform/util/immortal.h"

namespace stage {

namespace {

struct Finger {
    Touch touch;
    // Frame of the last event for this finger; Prune and GetTouch judge from it whether the phase
    // is still news.
    int64_t changedAt = -1;
};

struct InputState {
    Vec2 mouse{0, 0};
    bool mouseHeld = false;
    int64_t downAt = -1;
    int64_t upAt = -1;
    std::vector<Finger> fingers;
    std::string text;
    int64_t textAt = -1;
    bool listening = false;
};

InputState& State() {
    return Immortal<InputState>();
}

int64_t Frame() {
    return Clock::frameCount();
}

/// Drops fingers lifted before this frame.
void Prune() {
    std::erase_if(State().fingers, [](const Finger& finger) {
        // A lifted finger stays for the rest of its frame so that polling can see the Ended phase.
        return finger.touch.phase == TouchPhase::Ended && finger.changedAt != Frame();
    });
}

// Finds the entry for a finger or appends one. The reference points into the vector, so use it
// before anything adds or erases fingers.
Finger& FingerOf(int id) {
    Prune();
    auto& fingers = State().fingers;
    auto it = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.touch.fingerId == id; });
    if (it != fingers.end()) return *it;
    fingers.push_back({Touch{id, {0, 0}, {0, 0}, TouchPhase::Began}, Frame()});
    return fingers.back();
}

void Track(int pointerId, Vec2 position, TouchPhase phase) {
    auto& state = State();
    // The mouse and finger 0 share the polled mouse position; other fingers leave it alone.
    if (pointerId < 0 || pointerId == 0) state.mouse = position;
    if (pointerId < 0) return;
    Finger& finger = FingerOf(pointerId);
    // Needs the previous position, so it comes before the assignment below. A press has no
    // previous position and gets a zero delta.
    finger.touch.deltaPosition = phase == TouchPhase::Began ? Vec2{0, 0} : position - finger.touch.position;
    finger.touch.position = position;
    finger.touch.phase = phase;
    finger.changedAt = Frame();
}

/// Window points from the upper left to screen pixels from the lower left.
Vec2 FromWindow(uint32_t windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    const Vec2i screen = Device::screenSize();
    int width = screen.x, height = screen.y;
    if (window) SDL_GetWindowSize(window, &width, &height);
    // The window's size may be in other units than the screen's pixels. With a window of 800x600
    // and a screen of 1600x1200, the point (0, 0) becomes (1, 1199): the half aims at the middle
    // of the point, and y is flipped. An unknown window or a zero size gives a scale of 1.
    const float sx = width > 0 ? static_cast<float>(screen.x) / static_cast<float>(width) : 1;
    const float sy = height > 0 ? static_cast<float>(screen.y) / static_cast<float>(height) : 1;
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(screen.y) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from the upper left: (0.25, 0.25) on a 1000x800
// screen becomes (250, 600).
Vec2 FromTouch(float x, float y) {
    const Vec2i screen = Device::screenSize();
    return {x * static_cast<float>(screen.x), (1 - y) * static_cast<float>(screen.y)};
}

/// SDL numbers fingers by an id of its own; pointers count from 0 in the order fingers went down.
std::vector<SDL_FingerID>& FingerIds() {
    return Immortal<std::vector<SDL_FingerID>>();
}

int FingerIndex(SDL_FingerID id, bool add) {
    std::vector<SDL_FingerID>* ids = &FingerIds();
    auto it = std::find(ids->begin(), ids->end(), id);
    if (it != ids->end()) return static_cast<int>(it - ids->begin());
    // Not -1, which is the mouse's pointer id; callers treat a negative index as an unknown
    // finger.
    if (!add) return -2;
    // Reuses the lowest vacant place. If fingers A and B hold 0 and 1 and A lifts, the next finger
    // becomes 0 while B stays 1.
    auto free = std::find(ids->begin(), ids->end(), SDL_FingerID(-1));
    if (free != ids->end()) {
        *free = id;
        return static_cast<int>(free - ids->begin());
    }
    ids->push_back(id);
    return static_cast<int>(ids->size() - 1);
}

// Marks the place vacant instead of erasing it, since erasing would shift the indices of fingers
// still down.
void ReleaseFinger(int index) {
    FingerIds()[static_cast<size_t>(index)] = SDL_FingerID(-1);
}

void OnWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; passing them on would handle
            // a touch twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            (event.type == SDL_MOUSEBUTTONDOWN ? Input::PointerDown : Input::PointerUp)(
                -1, FromWindow(event.button.windowID, event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Input::PointerMove(-1, FromWindow(event.motion.windowID, event.motion.x, event.motion.y));
            return;
        case SDL_FINGERDOWN:
            Input::PointerDown(FingerIndex(event.tfinger.fingerId, true), FromTouch(event.tfinger.x, event.tfinger.y));
            return;
        case SDL_FINGERMOTION: {
            const int index = FingerIndex(event.tfinger.fingerId, false);
            // Motion of a finger whose press was not seen is dropped.
            if (index >= 0) Input::PointerMove(index, FromTouch(event.tfinger.x, event.tfinger.y));
            return;
        }
        case SDL_FINGERUP: {
            const int index = FingerIndex(event.tfinger.fingerId, false);
            if (index < 0) return;
            Input::PointerUp(index, FromTouch(event.tfinger.x, event.tfinger.y));
            ReleaseFinger(index);
            return;
        }
        case SDL_TEXTINPUT:
            Input::Text(event.text.text);
            return;
        case SDL_KEYDOWN: {
            static constexpr std::pair<SDL_Keycode, EditKey> KEYS[] = {
                {SDLK_BACKSPACE, EditKey::Backspace}, {SDLK_DELETE, EditKey::Delete},  {SDLK_LEFT, EditKey::Left},
                {SDLK_RIGHT, EditKey::Right},         {SDLK_HOME, EditKey::Home},      {SDLK_END, EditKey::End},
                {SDLK_RETURN, EditKey::Return},       {SDLK_KP_ENTER, EditKey::Return}};
            for (const auto& [code, key] : KEYS) {
                // Editing keys go to the event system alone and leave no polled state; typed
                // characters arrive through SDL_TEXTINPUT.
                if (event.key.keysym.sym == code) EventSystem::Key(key);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

void Input::PointerDown(int pointerId, Vec2 position) {
    Track(pointerId, position, TouchPhase::Began);
    // The mouse (-1) and the first finger (0) both drive button 0. A press and release within one
    // frame leave downAt and upAt equal to that frame, so both the down and up queries hold while
    // the button reads as not held.
    if (pointerId <= 0) {
        State().mouseHeld = true;
        State().downAt = Frame();
    }
    EventSystem::PointerDown(pointerId, position);
}

void Input::PointerMove(int pointerId, Vec2 position) {
    Track(pointerId, position, TouchPhase::Moved);
    EventSystem::PointerMove(pointerId, position);
}

void Input::PointerUp(int pointerId, Vec2 position) {
    Track(pointerId, position, TouchPhase::Ended);
    if (pointerId <= 0) {
        State().mouseHeld = false;
        State().upAt = Frame();
    }
    EventSystem::PointerUp(pointerId, position);
}

void Input::Text(const std::string& text) {
    auto& state = State();
    // The first text of a frame discards the older text, and later pieces append: "a" then "b" in
    // one frame read as "ab".
    if (state.textAt != Frame()) state.text.clear();
    state.textAt = Frame();
    state.text += text;
    EventSystem::Text(text);
}

Vec2 Input::mousePosition() {
    return State().mouse;
}

bool Input::GetMouseButton(int button) {
    return button == 0 && State().mouseHeld;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().downAt == Frame();
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().upAt == Frame();
}

int Input::touchCount() {
    Prune();
    return static_cast<int>(State().fingers.size());
}

Touch Input::GetTouch(int index) {
    Prune();
    const auto& fingers = State().fingers;
    // An index out of range yields a default Touch, whose phase is Ended.
    if (index < 0 || index >= static_cast<int>(fingers.size())) return {};
    Touch touch = fingers[static_cast<size_t>(index)].touch;
    // A finger with no event this frame is reported as resting: pressed in frame 10 and untouched
    // since, it reads Stationary with no delta in frame 11. The change is made on the copy, so the
    // stored phase stays that of the last event.
    if ((touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Began) &&
        fingers[static_cast<size_t>(index)].changedAt != Frame()) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
    return touch;
}

const std::string& Input::inputString() {
    auto& state = State();
    // Text from an earlier frame is dropped on reading. The returned reference is to the shared
    // string, which later input changes.
    if (state.textAt != Frame()) state.text.clear();
    return state.text;
}

void Input::ListenToWindow() {
    // A second listener would deliver each window event twice.
    if (std::exchange(State().listening, true)) return;
    Window::AddEventListener(OnWindowEvent);
}

}  // namespace stage
