#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/actor/actor_transform.h"
#include "platform/engine/routine.h"
#include "platform/util/string_map.h"

namespace stage {

class ActorActionSet;
class ActorFxMgr;
class IActorFx;
class BtleModel;
class CastArgs;
class CreateActorCmd;

/// The body of an entity: flags, the loaded model, the animation requests and the hang nodes.
class ActorObject : public ActorTransform {
public:
    static constexpr int FLAG_DEAD = 0x2;
    static constexpr int FLAG_LOADED = 0x4;
    static constexpr int FLAG_SPRITE = 0x8;

    int modelId() const { return _modleId; }
    bool isSpriteAsset() const { return (_flag & FLAG_SPRITE) != 0; }
    float radius() const { return _radius; }
    float height() const { return _height; }
    int flag() const { return _flag; }
    BtleModel* btleModel() const { return _btleModel; }
    /// The model load has ended without a model: nothing will ever play.
    bool isModelFailed() const { return _isModelFailed; }

    bool IsSetFlag(int bit) const { return (_flag & _Bit(bit)) != 0; }
    void SetFlag(int bit) { _flag |= _Bit(bit); }
    void SetFlag(int bit, bool value) { value ? SetFlag(bit) : RemoveFlag(bit); }
    void RemoveFlag(int bit) { _flag &= ~_Bit(bit); }

    /// The model's node of that path, cached; the actor's own transform without a model or when there is none.
    Transform* GetHangNode(const std::string& name);
    /// The point at a 2D offset (forward, up, right) from the actor's transform.
    Vec3 Get2DPosByOffset(const Vec3& offset) const;

    // Animation requests: remembered while the model loads and while frozen.
    /// False while frozen (played at unfreeze) and after the model failed; true when only queued for the model.
    bool PlayAnim(const std::string& aniName, float speed, float t);
    void SetFreezeAnim();
    void SetUnfreezeAnim();
    bool IsPlayAnim(const std::string& aniName) const;
    bool IsWaitingPlayAnim(const std::string& aniName) const { return _waitPlayAniName == aniName; }
    /// Layer 0's, or 0 without a model.
    float GetCurrentNormalizedTime() const;
    bool isFreezeAnim() const { return _isFreezeAnim; }

    void OnReuse() override;

protected:
    virtual void Load(const std::string& name, const CreateActorCmd& cmd);
    virtual void UnLoad();

    /// Loads the model of one life of the actor: the record's generation names the life.
    static Routine _LoadModel(PooledRef<ActorObject> self, int modelId);

    static uint32_t _Bit(int bit) { return uint32_t{1} << (static_cast<uint32_t>(bit) & 31); }

    uint32_t _flag = 0;
    int _modleId = 0;
    int _sortingOrder = 0;
    bool _isFreezeAnim = false;
    bool _isLoaded = false;
    bool _isModelFailed = false;
    float _radius = 0;
    float _height = 0;
    float _freezeAnimSpeed = 1;
    std::string _layerName;
    std::string _sortingLayer;
    std::string _waitPlayAniName;
    std::string _freezeAnimName;
    BtleModel* _btleModel = nullptr;
    StringMap<Ref<Transform>> _hangNodes;
};

/// The scene body of one entity, named by the decimal text of its rid, with its running action sets. A pooled
/// record: whoever keeps one across a frame or a call into Lua keeps it as a PooledRef.
class Actor : public ActorObject {
public:
    int rid() const { return _rid; }
    const std::string& actorName() const { return _actorName; }
    bool isLoaded() const { return (_flag & FLAG_LOADED) != 0; }
    bool isDead() const { return (_flag & FLAG_DEAD) != 0; }
    void SetDead() { _flag |= FLAG_DEAD; }

    /// Binds a new node, places it and starts loading the model. On a loaded actor, an error line only.
    void Load(const std::string& name, const CreateActorCmd& cmd) override;
    /// Ends the action sets, raises 53 with the name, destroys the node and gives the actor back to its pool.
    void UnLoad() override;

    // Effects on the actor (its effects component).
    /// At the actor's transform; the effect's unique id, or -1 for an id of 0 or less or without an effect row.
    int PlayFx(int fxId);
    /// At the hang node of that name (the actor's transform when empty), at `pos` under it; `onComplete` runs when a
    /// non-looping effect has run its time.
    int PlayFx(int fxId, const Vec3& pos, const std::string& hangNode, std::function<void()> onComplete);
    void StopFx(int uniqueId);
    bool IsFxPlaying(int uniqueId) const;
    /// Null while unloaded.
    ActorFxMgr* fxMgr() const { return _fxMgr; }

    // The running action sets: act sets (`AST_ACT`) in one list, status sets in the other.
    const std::vector<ActorActionSet*>& actList() const { return mActionSetActList; }
    const std::vector<ActorActionSet*>& statusList() const { return mActionSetStatusList; }
    std::vector<ActorActionSet*>& ActionSetList(int ast) { return ast == 1 ? mActionSetActList : mActionSetStatusList; }
    /// Starts a set on the actor, which then owns the arguments. Refused (false, the arguments still the caller's)
    /// unless the actor is loaded and its node active, the arguments pass their check, the name is registered and
    /// the time scale is above 0. A new act set cancels the running act sets; a status set replaces the status set
    /// of its own cookie.
    bool DoActionSet(CastArgs* args);
    /// Cancels every set of the type, the last first, and hands each to the independent list.
    void CancelActionSet(int ast);
    /// The last set of the type with that cookie, if any.
    void CancelActionSet(int cookie, int ast);
    void CancelActActionSet(int cookie);
    /// Ends every set of the type, the last first; none is handed on.
    void EndActionSet(int ast);
    /// The status sets, then the act sets.
    void EndAllActionSet();
    bool IsActionSetPlaying(int cookie, int ast) const;
    /// Drives the act sets, then the status sets.
    void Update(float deltaTime);

    void OnReuse() override;

private:
    /// The effect of that row, not yet placed or played; null for no id, no effect manager or no row (logged).
    IActorFx* _MakeFx(int fxId);
    /// From the last set to the first: an ended set is removed and ended, any other updated. A set or Lua may end
    /// sets of this list, or unload the actor, from inside an update: the walk then goes on over what is left, or
    /// stops.
    void _DriveList(int ast, float deltaTime);
    /// Takes the set out of its list, cancels it and hands it to the independent list.
    void _CancelActionSet(ActorActionSet* actionSet, int ast);

    int _rid = 0;
    std::string _actorName;
    ActorFxMgr* _fxMgr = nullptr;
    std::vector<ActorActionSet*> mActionSetActList;
    std::vector<ActorActionSet*> mActionSetStatusList;
};

}  // namespace stage
