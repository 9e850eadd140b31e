#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"

namespace stage {

class Node;

/// Where a layer of an animator stands.
struct AnimatorStateInfo {
    int nameHash = 0;
    int fullPathHash = 0;
    /// 1 is one whole play of the state; it keeps growing as a looping state repeats, and past 1 a state that does
    /// not loop holds its last values.
    float normalizedTime = 0;
    /// Seconds of one play.
    float length = 0;
    float speed = 1;
    bool loop = false;

    /// Whether the state is called so, by its own name or as "layer.state". False when the layer plays nothing.
    bool IsName(std::string_view name) const;
};

/// Plays the states of a controller on the nodes below its own, one state a layer, the later layers over the earlier.
/// Each frame's animation stage, after the routines, advances every active animator by the frame's scaled time times
/// `speed` and writes its clips' values; a speed of 0 holds every layer where it is. A layer enters its default state
/// when the animator is enabled with a controller, or given another: an animator hidden and shown again starts over,
/// unless a state is played while it is hidden. What a clip names but the nodes lack is left alone.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    static constexpr auto FIELDS =
        std::tuple{Field("controller", &Animator::controller), Field("speed", &Animator::speed)};

    /// Advances every animator that is on by the frame's time, in the order that they were enabled. The frame's
    /// animation stage.
    static void AdvanceAll();

    /// The hash by which states are known: the same for the same text on every run and machine.
    static int StringToHash(std::string_view name);

    int layerCount() const;
    /// Empty when out of range.
    std::string GetLayerName(int layer) const;
    /// -1 when there is none.
    int GetLayerIndex(std::string_view layerName) const;
    /// Whether the layer has a state of that hash, of its short name or its "layer.state" name.
    bool HasState(int layer, int stateHash) const;

    /// Enters the state named by its short name or "layer.state", on `layer` or, with -1, the first layer that has
    /// it, at `normalizedTime` (as AnimatorStateInfo counts it). With the default time, a state that is already
    /// current goes on where it is and any other starts at 0. The values are written at the next animation stage,
    /// at that time exactly. A name that no layer has is warned of and changes nothing.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    /// A default info when the layer is out of range or plays nothing.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    /// Advances by `seconds` (times `speed`) and writes the values now: what the animation stage does.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        const AnimationClip::Track* track = nullptr;
        Ref<Node> node;
        Ref<Component> component;
        const void* access = nullptr;
    };
    struct LayerPlay {
        int state = -1;
        /// Seconds into the state, before its speed: the normalised time is this over the state's length.
        double time = 0;
        /// Written at this time without advancing first: the state was just entered.
        bool isFresh = true;
        std::vector<Binding> bindings;
    };

    /// Takes up a changed controller, each layer in its default state.
    void _Bind() const;
    bool _Play(int stateHash, int layer, float normalizedTime);
    void _Enter(int layer, int state, float normalizedTime) const;
    void _Write(LayerPlay& play);
    void _Warn(std::string_view what) const;

    mutable const AnimatorController* _bound = nullptr;
    mutable std::vector<LayerPlay> _layers;
};

}  // namespace stage
