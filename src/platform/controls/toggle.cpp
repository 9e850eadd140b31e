/*
 * Keeps an on/off flag, shows a graphic by it, and lets toggles of one group exclude each other.
 * Clicks and setters go through Toggle::_Set, which may refuse to switch off the group's active
 * toggle. When one turns on, NotifyToggleOn clears the others by writing their flags directly,
 * since _Set could refuse. A toggle is listed in its group only while enabled: OnEnable registers
 * it and OnDisable takes it out.
 */
#include "platform/controls/toggle.h"

#include <algorithm>

#include "platform/canvas/graphic.h"
#include "platform/scene/node.h"

namespace stage {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->_Unregister(this);
    _group = group;
    // An inactive toggle only remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->_Register(this);
        if (_isOn) group->NotifyToggleOn(this, false);
    }
}

void Toggle::_Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = _group.Get();
    // The last toggle of a group that must keep one on stays on.
    if (!on && group && !group->allowSwitchOff && isActiveAndEnabled() && group->ActiveToggle() == this) return;
    // Set before the group is told, so listeners of the toggles being turned off already see this
    // one on. Its own listeners run last.
    _isOn = on;
    if (on && group && isActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    _Show();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::_Show() {
    if (Graphic* shown = graphic.Get()) shown->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!_isOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    _Show();
}

void Toggle::Start() {
    _Show();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) {
        group->_Register(this);
        // A toggle that stayed on while disabled takes over from one turned on in the meantime,
        // without telling listeners.
        if (_isOn) group->NotifyToggleOn(this, false);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->_Unregister(this);
    Selectable::OnDisable();
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // toggles() builds a separate list, so a listener that changes the group's membership does not
    // disturb this loop.
    for (Toggle* other : toggles()) {
        if (other == toggle || !other->_isOn) continue;
        other->_isOn = false;
        other->_Show();
        if (notify) other->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    if (!allowSwitchOff) return;
    // _Set does not refuse here, because its guard applies only when switching off is not allowed.
    for (Toggle* toggle : toggles()) toggle->_Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* toggle : toggles()) {
        if (toggle->_isOn) return toggle;
    }
    return nullptr;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& toggle : _toggles) {
        // Entries whose toggle is gone or inactive are skipped but stay in _toggles.
        if (Toggle* found = toggle.Get(); found && found->isActiveAndEnabled()) live.push_back(found);
    }
    return live;
}

void ToggleGroup::Start() {
    _EnsureValidState();
}

void ToggleGroup::_Register(Toggle* toggle) {
    // Skips a toggle already listed, so registering again keeps its place in the order.
    if (std::find(_toggles.begin(), _toggles.end(), Ref<Toggle>(toggle)) == _toggles.end()) _toggles.push_back(toggle);
}

void ToggleGroup::_Unregister(Toggle* toggle) {
    std::erase(_toggles, Ref<Toggle>(toggle));
}

void ToggleGroup::_EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    const std::vector<Toggle*> live = toggles();
    if (live.empty()) return;
    live.front()->_isOn = true;
    live.front()->_Show();
}

STAGE_COMPONENT(Toggle);
STAGE_COMPONENT(ToggleGroup);

}  // namespace stage
