#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace stage {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Ended;
};

/// The pointers as they stand, for polling, and the one way in for pointer and text events: from the window, from
/// the recorded input of --input, or from a test. Every event also goes through the event system at once. Screen
/// points start at the lower left. "This frame" is the frame in which the event came. Main thread only.
class Input {
public:
    /// The mouse is pointer -1, fingers 0 and up.
    static void PointerDown(int pointerId, Vec2 position);
    static void PointerMove(int pointerId, Vec2 position);
    static void PointerUp(int pointerId, Vec2 position);
    static void Text(const std::string& text);

    static Vec2 mousePosition();
    /// Button 0 is the mouse's left button, or the first finger.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Fingers on the screen, and those lifted this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    /// The text typed this frame.
    static const std::string& inputString();

    /// Turns the window's mouse, finger and text events into the events above. Idempotent.
    static void ListenToWindow();
};

}  // namespace stage
