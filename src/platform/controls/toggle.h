#pragma once

#include <vector>

#include "platform/controls/selectable.h"

namespace stage {

class ToggleGroup;

/// A selectable that is on or off; a click flips it. In a group, at most one is on, and one always is unless the group
/// allows switching off. `graphic` shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    ControlEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return _isOn; }
    /// Runs the listeners when it changes.
    void SetIsOn(bool on) { _Set(on, true); }
    /// Changes it without telling the listeners (the group still turns the others off, silently too).
    void SetIsOnWithoutNotify(bool on) { _Set(on, false); }
    ToggleGroup* group() const { return _group.Get(); }
    /// Null takes it out of its group.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void Awake() override;
    /// Shows `graphic` as it stands, when it was set after the toggle was added.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void _Set(bool on, bool notify);
    void _Show();

    bool _isOn = false;
    Ref<ToggleGroup> _group;

public:
    /// Declared last: the members it names must be declared before it.
    static constexpr auto FIELDS = std::tuple_cat(
        Selectable::FIELDS,
        std::tuple{Field("isOn", &Toggle::_isOn), Field("graphic", &Toggle::graphic), Field("group", &Toggle::_group)});
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    static constexpr auto FIELDS = std::tuple{Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)};

    /// Turns the others off; a toggle turned on calls it.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    /// Turns every toggle off; ignored unless switching off is allowed.
    void SetAllTogglesOff(bool notify = true);
    bool AnyTogglesOn() const;
    /// The first toggle that is on, or null.
    Toggle* ActiveToggle() const;
    /// The toggles that are active and enabled, in the order they joined.
    std::vector<Toggle*> toggles() const;

    void Start() override;

private:
    friend class Toggle;
    void _Register(Toggle* toggle);
    void _Unregister(Toggle* toggle);
    /// With switching off not allowed, and none on: turns the first on, silently.
    void _EnsureValidState();

    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace stage
