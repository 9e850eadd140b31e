/*
 * Holds the registry of component classes by name and the parts of Component that hand over to
 * Lifecycle and Routines. STAGE_COMPONENT fills the registry during static initialisation, before
 * content can be looked up by name.
 */
#include "platform/scene/component.h"

#include "platform/scene/lifecycle.h"
#include "platform/scene/node.h"
#include "platform/util/console.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {

const ComponentClass* ComponentClass::Find(std::string_view name) {
    const auto* found = FindValue(Immortal<StringMap<const ComponentClass*>>(), name);
    return found ? *found : nullptr;
}

void ComponentClass::Register(const ComponentClass& componentClass) {
    // Stores the address, so the record must outlive the registry, as those of ClassOf do. A
    // second class of the same name replaces the first.
    Immortal<StringMap<const ComponentClass*>>().insert_or_assign(componentClass.name, &componentClass);
}

const ComponentField* ComponentClass::FindField(std::string_view fieldName) const {
    for (const ComponentField& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

Transform* Component::transform() const {
    return _node->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is kept even when nothing can run yet; OnEnable then waits until the node is
    // activated.
    if (isDestroyed() || !_node->activeInHierarchy() || !_isAwake) return;
    if (enabled) {
        Lifecycle::TurnOn(this);
    } else {
        Lifecycle::TurnOff(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the node is checked, so a disabled component on an active node can still start
    // routines.
    if (isDestroyed() || !_node->activeInHierarchy()) {
        Console::Err(Format("a routine cannot start on the inactive node \"{0}\"", _node->name()));
        return {};
    }
    return Routines::Start(handle(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
    Routines::Stop(routine);
}

void Component::StopAllRoutines() {
    Routines::StopAll(handle());
}

}  // namespace stage
