#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/input/input.h"
#include "platform/math/vector.h"

namespace stage {

/// A tracked finger.
struct Finger {
    TouchPhase phase = TouchPhase::Ended;
};

/// Tracks up to MAX_FINGERS fingers for a one-finger and a two-finger gesture. Nothing feeds it touches yet, so its
/// lists stay empty and neither callback is ever called: it holds the callbacks for when touches are tracked.
class FingerHandler {
public:
    enum class GestureType { Tap = 0, Drag = 1, None = 2, Cancel = 3, Acquisition = 4, Stationary = 5 };

    struct OneFingerGesture {
        GestureType currentGesture = GestureType::None;
        Finger finger;
    };

    int MAX_FINGERS = 10;

    FingerHandler();

    /// With the distance between the two fingers.
    void onTwoFingerMove(std::function<void(float)> callback) { _onTwoFingerMove = std::move(callback); }
    /// With the direction of the move and its distance.
    void onOneFingerMove(std::function<void(const Vec3&, float)> callback) { _onOneFingerMove = std::move(callback); }

    const OneFingerGesture& oneFinger() const { return _oneFinger; }
    const std::vector<Finger>& fingers() const { return _fingers; }
    size_t trackedFingerCount() const { return _fingerIds.size(); }

private:
    OneFingerGesture _oneFinger;
    std::vector<Finger> _fingers;
    std::unordered_map<int, Finger> _fingerIds;
    std::function<void(float)> _onTwoFingerMove;
    std::function<void(const Vec3&, float)> _onOneFingerMove;
};

/// The touch service: owns the finger tracker, whose two-finger move is raised for Lua as event 5204. Touches on
/// windows go through the event system, and the virtual joystick through ETouch. Main thread only.
class InputMgr {
public:
    static constexpr int EventTwoFingerMove = 5204;

    /// Makes the finger tracker and gives it the two callbacks; the entry object calls it once when it wakes.
    static void Init();
    /// Does nothing: no touches are fed to the tracker.
    static void Update() {}
    /// Null before Init.
    static FingerHandler* fingerHandler();

    /// Raises 5204 with the distance.
    static void _OnTwoFingerMove(float dis);
    /// Logs the error "dir = {0}, dis = {1}" and does nothing else.
    static void _OnOneFingerMove(const Vec3& dir, float dis);
};

}  // namespace stage
