#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/scene/field.h"
#include "platform/scene/object.h"
#include "platform/util/type_name.h"

namespace stage {

class Node;
class Transform;

/// Which per-frame lists a component class joins: those whose callbacks it overrides.
enum ComponentCallbacks : uint32_t {
    CALLS_START = 1,
    CALLS_UPDATE = 2,
    CALLS_FIXED_UPDATE = 4,
    CALLS_LATE_UPDATE = 8,
    CALLS_QUIT = 16,
};

/// What the engine knows of a component class: its name, how to make one, its callbacks and its fields.
struct ComponentClass {
    std::string name;
    const std::type_info* type = nullptr;
    Component* (*make)() = nullptr;
    uint32_t callbacks = 0;
    std::vector<ComponentField> fields;

    /// The class that content files name so, or null. Only registered classes (STAGE_COMPONENT) are found.
    static const ComponentClass* Find(std::string_view name);
    static void Register(const ComponentClass& componentClass);
    const ComponentField* FindField(std::string_view fieldName) const;
};

/// A behaviour attached to a node. Override the callbacks that the class needs, as public members: the engine reads
/// from the overrides which per-frame lists the class joins, so a component without Update costs nothing per frame.
///
/// Order: Awake when the component first finds its node active in the hierarchy (at once when it is added to such a
/// node, else put off until the node is activated); OnEnable after it and whenever the component is enabled on an
/// active node; Start once, in the start stage of the first frame after that, before the first Update, FixedUpdate or
/// LateUpdate; OnDisable when it is disabled, its node deactivated or it is destroyed while enabled; OnDestroy when
/// it is destroyed after an Awake; OnApplicationQuit for every awake component when the engine quits. An exception
/// from any callback is logged and the engine goes on.
class Component : public Object {
public:
    Node* node() const { return _node; }
    Transform* transform() const;
    const ComponentClass& componentClass() const { return *_class; }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on a node active in the hierarchy of a scene.
    bool isActiveAndEnabled() const { return _isOn; }

    template <class T>
    T* GetComponent() const;

    /// The routine runs its first step at once. Routines end when their host is destroyed or its node becomes
    /// inactive; disabling the component alone does not end them. On an inactive node nothing runs: the error is
    /// logged and the handle is empty.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class Behaviours;
    friend class Node;
    friend struct Cloner;
    friend struct Destruction;
    friend struct Lifecycle;

    Node* _node = nullptr;
    const ComponentClass* _class = nullptr;
    bool _enabled = true;
    bool _isAwake = false;
    bool _isStarted = false;
    bool _isOn = false;
    int _slots[5] = {-1, -1, -1, -1, -1};  // in the start, update, fixed-step, after-frame and quit lists
};

/// The class record of T, made on first use.
template <class T>
const ComponentClass& ClassOf() {
    static_assert(std::derived_from<T, Component>);
    static const ComponentClass& record = *[] {
        auto* made = new ComponentClass{TypeName<T>(), &typeid(T), nullptr, 0, {}};
        if constexpr (std::is_default_constructible_v<T>) made->make = []() -> Component* { return new T(); };
        using Plain = void (Component::*)();
        if constexpr (!std::is_same_v<decltype(&T::Start), Plain>) made->callbacks |= CALLS_START;
        if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) made->callbacks |= CALLS_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) made->callbacks |= CALLS_FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) made->callbacks |= CALLS_LATE_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), Plain>) made->callbacks |= CALLS_QUIT;
        if constexpr (requires { T::FIELDS; }) {
            std::apply([&](const auto&... fields) { (made->fields.push_back(EraseField<T>(fields)), ...); }, T::FIELDS);
        }
        return made;
    }();
    return record;
}

/// The callbacks' stages, for the frame loop. Each walks only the components that have the callback and are on; one
/// that joins during a stage waits for the next frame.
class Behaviours {
public:
    static void RunStarts();
    static void RunUpdates();
    static void RunFixedUpdates();
    static void RunLateUpdates();
    /// OnApplicationQuit on every awake component that has it.
    static void RunQuit();
    /// How many components the frame callback stage walks.
    static size_t updateCount();
};

/// Registers a component class under its short name, for content files: `STAGE_COMPONENT(Image);` in its .cpp.
#define STAGE_COMPONENT(Class) \
    static const bool Class##_registered = (::stage::ComponentClass::Register(::stage::ClassOf<Class>()), true)

}  // namespace stage
