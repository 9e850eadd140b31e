#pragma once

#include <string>

#include "battle/actor/actor_transform.h"
#include "platform/engine/routine.h"
#include "platform/util/string_map.h"

namespace stage {

class Animator;
class GObject;

enum class LoadState : int { Loading = 0, Loaded = 1, UnLoading = 2, UnLoad = 3, Failed = 4 };

/// Where a state name was found on a model's animator: -1 for on no layer.
struct AnimationInfo : IReusableObj {
    int layerIndex = -1;
    std::string layerName;
    void OnReuse() override {
        layerIndex = -1;
        layerName.clear();
    }
};

/// One loaded model of an actor: a pooled scene instance of the model table's template, with its animator. A pooled
/// record, owned by the actor's model-load routine until the actor takes it.
class BtleModel : public ActorTransform {
public:
    int modelId() const { return _modelId; }
    LoadState loadState() const { return _loadState; }
    bool isLoaded() const { return _loadState == LoadState::Loaded; }
    /// The load failed because the instance pool was emptied under it (a scene switch), not for want of an instance:
    /// nothing has been logged.
    bool isDropped() const { return _isDropped; }

    /// Ends in `Loaded` or `Failed`: a missing model row, a template that cannot be loaded and a pool that was
    /// emptied meanwhile all fail.
    Routine LoadModelAsync(int modelId);
    /// Gives the instance back to its pool and the model to its own.
    void UnLoad();

    // Animation.
    /// An empty name or one that no layer has is an error line and false.
    bool PlayAnim(const std::string& aniName, float speed, float t);
    bool IsPlayingAnim(const std::string& aniName);
    float GetCurrentNormalizedTime(int layer) const;
    /// 1 without an animator.
    float GetAnimationSpeed() const;
    void SetAnimationSpeed(float speed);
    /// The cached lookup, made on the first request; null when no layer has the state (and logged then).
    AnimationInfo* GetAnimInfo(const std::string& name);
    int GetAnimLayer(const std::string& aniName);

    void OnReuse() override;

private:
    int _GetAnimationLayer(const std::string& aniName) const;
    bool _IsHasState(int layer, const std::string& aniName) const;
    Animator* _Animator() const;
    void _OnInstance(GObject* instance, const std::string& assetName);

    int _modelId = 0;
    LoadState _loadState = LoadState::UnLoad;
    bool _isDropped = false;
    Ref<GObject> _unitObj;
    Ref<Animator> _animator;
    StringMap<AnimationInfo*> _animInfos;
};

}  // namespace stage
