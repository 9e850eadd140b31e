#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/node.h"

namespace stage {

/// Every callback that any Probe receives, as "name.Callback", in order.
inline std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::vector<std::string> TakeProbeLog() {
    return std::exchange(ProbeLog(), {});
}

/// A component that records its callbacks under its node's name, and can be told to act inside one.
class Probe : public Component {
public:
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDestroy;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void FixedUpdate() override { Note("FixedUpdate", {}); }
    void LateUpdate() override { Note("LateUpdate", {}); }
    void OnDisable() override { Note("OnDisable", {}); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Note("OnApplicationQuit", {}); }

private:
    void Note(const char* callback, const std::function<void(Probe&)>& action) {
        ProbeLog().push_back(node()->name() + "." + callback);
        if (action) action(*this);
    }
};

/// Has no per-frame callback.
class Quiet : public Component {};

}  // namespace stage
