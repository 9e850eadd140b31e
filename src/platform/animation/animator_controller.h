#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace stage {

/// The layers of named states that an Animator plays, each state a clip at a speed. Read from `Name.animator.json`
/// (docs/content.md). Shared like any asset. Main thread only.
class AnimatorController : public Asset {
public:
    struct State {
        std::string name;
        /// Hashes of the short name and of "layer.state".
        int nameHash = 0;
        int fullPathHash = 0;
        /// Null for a state that animates nothing; it lasts one second.
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        /// The state that the layer enters first; -1 when it has none.
        int defaultState = -1;
    };

    std::vector<Layer> layers;

    /// Throws AssetError naming `place` and the JSON pointer of the fault; `resolve` finds the clips.
    static std::shared_ptr<AnimatorController> Parse(
        std::string_view text, std::string_view place,
        const std::function<AssetPtr(std::string_view, std::string_view)>& resolve);
};

}  // namespace stage
