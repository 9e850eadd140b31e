#pragma once

#include <functional>
#include <vector>

#include "platform/canvas/graphic.h"
#include "platform/input/event_system.h"
#include "platform/math/color.h"
#include "platform/util/enum_names.h"
#include "platform/util/error.h"

namespace stage {

class RectTransform;

/// The look a selectable shows.
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
STAGE_ENUM_NAMES(SelectionState, Normal, Highlighted, Pressed, Selected, Disabled);

enum class Transition { None = 0, ColorTint = 1 };
STAGE_ENUM_NAMES(Transition, None, ColorTint);

/// The tint of each state, times `colorMultiplier`.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    bool operator==(const ColorBlock&) const = default;
};

/// A listener list that a listener may change while it runs: each call walks a copy.
template <class... Args>
class ControlEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    /// An exception from one listener is logged and the others still run.
    void Invoke(Args... args) const {
        const auto listeners = _listeners;
        for (const auto& listener : listeners) Guarded([&] { listener(args...); });
    }

private:
    std::vector<std::function<void(Args...)>> _listeners;
};

/// The base of the controls: one of five states from the pointer, selection and `interactable` (with the canvas groups
/// above it), shown by tinting `targetGraphic`. A derived control reacts to the state in DoStateTransition.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable, active, and allowed by every canvas group above.
    bool IsInteractable() const;
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    SelectionState currentSelectionState() const;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Select();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Shows the state: by default the tint of ColorTint.
    virtual void DoStateTransition(SelectionState state);
    /// Shows the present state again.
    void _Refresh() { DoStateTransition(currentSelectionState()); }

private:
    ColorBlock _colors;
    bool _interactable = true;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS =
        std::tuple{Field("transition", &Selectable::transition), Field("targetGraphic", &Selectable::targetGraphic),
                   Field("interactable", &Selectable::_interactable)};
};

/// Where the pointer lies along a track's rectangle on `axis` (0 x, 1 y), from 0 at its lower or left edge to 1, not
/// clamped; false when the point cannot be found on the track or the track has no length.
bool PointerAlongTrack(const RectTransform& track, const PointerEventData& data, int axis, float* along);

/// A selectable set by where the pointer lies along a track: pressing it, and dragging from the first pixel (no drag
/// threshold), move it while it is interactable. The slider and the scroll bar.
class TrackSelectable : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    ControlEvent<float> onValueChanged;

    /// The stored value as the control's limits allow it.
    float value() const { return _Constrain(_value); }
    /// Kept within the limits; runs the listeners when the value changes.
    void SetValue(float value) { _Set(value, true); }
    void SetValueWithoutNotify(float value) { _Set(value, false); }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    /// Ignores NaN; otherwise stores the value within the limits, redraws, and tells the listeners if `notify` and
    /// the value changed.
    void _Set(float value, bool notify);
    /// A value within the control's limits (its range, rounding or steps).
    virtual float _Constrain(float value) const = 0;
    /// Places the parts for the value.
    virtual void _UpdateVisuals() = 0;
    /// Moves the value to where the pointer lies along the track.
    virtual void _UpdateDrag(const PointerEventData& data) = 0;

    float _value = 0;
};

/// A selectable that runs its listeners when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    ControlEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace stage
