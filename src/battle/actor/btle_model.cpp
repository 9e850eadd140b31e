/*
 * Loads one actor model through the instance pool and plays animations on it. LoadModelAsync sets
 * the state to Loading, asks the pool and then waits frame by frame until the callback, or its own
 * check for a dropped request, settles the state. _OnInstance binds the node and animator, after
 * which animation calls find the layer of a state name through a per-model cache. UnLoad returns
 * the cached records, the instance and then the model itself to their pools.
 */
#include "battle/actor/btle_model.h"

#include "base/util/log.h"
#include "config/battle_cfgs.h"
#include "core/pool/pool_utility.h"
#include "core/util/routine_utility.h"
#include "platform/animation/animator.h"

namespace stage {

Routine BtleModel::LoadModelAsync(int modelId) {
    _modelId = modelId;
    _isDropped = false;
    // Set before the request, because the callback turns instances away unless the state is
    // Loading, even if it runs inside GetAsync.
    _loadState = LoadState::Loading;
    const ModelCfg* cfg = ModelCfgMgr::TryGetById(modelId);
    if (!cfg) {
        _loadState = LoadState::Failed;
        Log::Err<BtleModel>("Model cfg not found, id = {0}", modelId);
        co_return;
    }
    const std::string path(cfg->assetPath);
    const std::string name(cfg->assetName);
    // The request can outlive this use of the model; the handle lets the callback tell that the
    // model has been given back meanwhile.
    const PooledRef<BtleModel> self(this);
    // Asked to hear of a failure, so that a template that cannot be loaded ends the load as failed.
    GObjPool::Instance().GetAsync<>(path, name, std::function<void(GObject*)>([self, name](GObject* instance) {
                                        BtleModel* model = self.Get();
                                        if (!model || model->_loadState != LoadState::Loading) {
                                            if (instance) instance->Recycle();
                                            return;
                                        }
                                        model->_OnInstance(instance, name);
                                    }),
                                    true);
    while (_loadState == LoadState::Loading) {
        co_await RoutineUtility::endOfFrameWait;
        // Emptying the pool drops its waiting requests uncalled: a load that nobody will finish has failed. Whether
        // that is worth an error is the caller's to say: a scene switch drops the loads of actors it cleared.
        if (_loadState == LoadState::Loading && !GObjPool::Instance().IsAssetLoading(path, name)) {
            _loadState = LoadState::Failed;
            _isDropped = true;
        }
    }
}

void BtleModel::_OnInstance(GObject* instance, const std::string& assetName) {
    if (!instance) {
        _loadState = LoadState::Failed;
        Log::Err<BtleModel>("Load model error with modeId = {0}", _modelId);
        return;
    }
    _unitObj = instance;
    Node* node = instance->node();
    _animator = node->GetComponentInChildren<Animator>(true);
    SetSceneNode(node);
    // Set once the node and animator are bound, so isLoaded() is not true before they can be used.
    _loadState = LoadState::Loaded;
    node->SetName(assetName);
}

void BtleModel::UnLoad() {
    _modelId = 0;
    // OnReuse only clears the map, so the records have to go back to the pool here or be lost to
    // it.
    for (auto& [name, info] : _animInfos) ObjPool::Reuse(info);
    _animInfos.clear();
    if (GObject* unit = _unitObj.Get()) unit->Recycle();
    _unitObj = nullptr;
    _loadState = LoadState::UnLoad;
    // Comes last, since the pool may hand the record out again once it has it.
    ObjPool::Reuse(this);
}

void BtleModel::OnReuse() {
    ActorTransform::OnReuse();
    _modelId = 0;
    _loadState = LoadState::UnLoad;
    _isDropped = false;
    _unitObj = nullptr;
    _animator = nullptr;
    _animInfos.clear();
}

Animator* BtleModel::_Animator() const {
    return _animator.Get();
}

bool BtleModel::PlayAnim(const std::string& aniName, float speed, float t) {
    if (aniName.empty()) {
        Log::Err("Play anim failed，aniName is null or empty!");
        return false;
    }
    const AnimationInfo* info = GetAnimInfo(aniName);
    if (!info) return false;
    if (info->layerIndex == -1) {
        Log::Err("Play anim failed，animation is not found：modelId = {0}, aniName = {1}", _modelId, aniName);
        return false;
    }
    Animator* animator = _Animator();
    if (!animator) return false;
    animator->speed = speed;
    // The state is addressed through its layer: "run" on a layer named "Base" plays as "Base.run".
    animator->Play(info->layerName + "." + aniName, info->layerIndex, t);
    return true;
}

AnimationInfo* BtleModel::GetAnimInfo(const std::string& name) {
    if (AnimationInfo* const* cached = FindValue(_animInfos, name)) return *cached;
    auto* info = ObjPool::Get<AnimationInfo>();
    // Cached before the search, so a miss is kept too: the first request for an unknown name logs
    // and gives null, a later one gives the record with layer -1 without searching again. Callers
    // have to test for both.
    _animInfos.emplace(name, info);
    const int layer = _GetAnimationLayer(name);
    if (layer < 0) {
        Log::Err("Anim is not found：modelId = {0}, aniName = {1}", _modelId, name);
        return nullptr;
    }
    info->layerIndex = layer;
    // A layer of 0 or more can only come from an existing animator, so no null test is needed.
    info->layerName = _Animator()->GetLayerName(layer);
    return info;
}

int BtleModel::GetAnimLayer(const std::string& aniName) {
    const AnimationInfo* info = GetAnimInfo(aniName);
    return info ? info->layerIndex : -1;
}

// The lowest layer with the state wins: one found on layers 1 and 2 gives 1.
int BtleModel::_GetAnimationLayer(const std::string& aniName) const {
    const Animator* animator = _Animator();
    if (!animator) return -1;
    for (int layer = 0; layer < animator->layerCount(); ++layer) {
        if (_IsHasState(layer, aniName)) return layer;
    }
    return -1;
}

bool BtleModel::_IsHasState(int layer, const std::string& aniName) const {
    const Animator* animator = _Animator();
    return animator && animator->HasState(layer, Animator::StringToHash(aniName));
}

bool BtleModel::IsPlayingAnim(const std::string& aniName) {
    // A lookup before the load would find no animator and cache the name as a miss until the model
    // is unloaded.
    if (_loadState != LoadState::Loaded) return false;
    const AnimationInfo* info = GetAnimInfo(aniName);
    const Animator* animator = _Animator();
    if (!info || info->layerIndex < 0 || !animator) return false;
    return animator->GetCurrentAnimatorStateInfo(info->layerIndex).IsName(aniName);
}

float BtleModel::GetCurrentNormalizedTime(int layer) const {
    const Animator* animator = _Animator();
    return animator ? animator->GetCurrentAnimatorStateInfo(layer).normalizedTime : 0.0f;
}

float BtleModel::GetAnimationSpeed() const {
    const Animator* animator = _Animator();
    return animator ? animator->speed : 1.0f;
}

void BtleModel::SetAnimationSpeed(float speed) {
    if (Animator* animator = _Animator()) animator->speed = speed;
}

}  // namespace stage
