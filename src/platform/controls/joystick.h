#pragma once

#include <optional>

#include "platform/input/event_system.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"

namespace stage {

/// What hears a joystick: the components of the joystick's `listener` node (its own by default) that derive from it.
/// Offsets are the stick's, from the centre, in units of the joystick's radius: x right, y up, length at most 1.
class IJoystickHandler {
public:
    virtual ~IJoystickHandler() = default;
    virtual void OnJoystickStart(Vec2 offset) = 0;
    virtual void OnJoystickMove(Vec2 offset) = 0;
    virtual void OnJoystickEnd() = 0;
};

/// A virtual stick on a canvas: a press in its rectangle grabs the stick at the pointer, dragging moves it (with no
/// drag threshold) up to `radius` canvas units from the rectangle's centre, and letting go puts it back. `handle`, if
/// set, is moved to show the stick; it should be anchored at the joystick's centre. One pointer at a time: others are
/// ignored while it is held. Main thread only.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler {
public:
    Ref<RectTransform> handle;
    /// Null: the joystick's own node.
    Ref<Node> listener;
    /// In canvas units; 0 or less counts as half the rectangle's smaller side.
    float radius = 0;

    bool isHeld() const { return _pointer.has_value(); }
    Vec2 offset() const { return _offset; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnDisable() override;

private:
    /// Moves the stick to the pointer; false when the pointer cannot be found on the joystick's plane.
    bool _Follow(const PointerEventData& data);
    void _ShowHandle();
    void _Release();
    template <class Call>
    void _Tell(Call call);

    std::optional<int> _pointer;
    Vec2 _offset{0};

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple{
        Field("handle", &Joystick::handle), Field("listener", &Joystick::listener), Field("radius", &Joystick::radius)};
};

}  // namespace stage
