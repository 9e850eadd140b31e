#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/pool/g_object.h"
#include "core/pool/obj_pool.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace stage {

class Actor;
class ActorFxMgr;
class Transform;
struct EffectCfg;

/// A part of an actor that lives and goes with it. A pooled record.
class ActorComponent : public IReusableObj {
public:
    /// A record from the pool, given the actor.
    template <class T>
    static T* Get(Actor* actor) {
        T* component = ObjPool::Get<T>();
        component->Init(actor);
        return component;
    }

    virtual void Init(Actor* actor);
    void OnReuse() override;
    /// Null once the actor has gone back to its pool.
    Actor* actor() const;

protected:
    PooledRef<Actor> _actorRef;
};

/// An effect attached to an actor or one of its hang nodes.
class IActorFx {
public:
    virtual ~IActorFx() = default;
    /// 0 when stopped.
    virtual int uniqueId() const = 0;
    virtual bool isStop() const = 0;
    virtual void Init(Actor* actor, ActorFxMgr* mgr, int fxId, bool isLoop, float heightOffset) = 0;
    /// The unique id, or -1 when the effect row is missing (the effect is then stopped).
    virtual int Play() = 0;
    virtual void Stop() = 0;
    virtual void SetOnComplete(std::function<void()> onComplete) = 0;
    /// The local position under the parent.
    virtual void SetPos(const Vec3& pos) = 0;
    virtual void SetParent(Transform* parent) = 0;
    /// Back to the pool of its own kind, stopped first.
    virtual void OnRecycle() = 0;
};

/// The shared part of actor effects: the instance is taken from the effect pool at once, placed under its parent, and
/// its renderers are raised above the scene's sorting orders.
class ActorFx : public IActorFx, public IReusableObj {
public:
    int uniqueId() const override { return _uniqueId; }
    bool isStop() const override { return _isStop; }
    bool isPlaying() const { return _isPlaying; }
    GObject* fxObject() const { return _fxObject.Get(); }

    void Init(Actor* actor, ActorFxMgr* mgr, int fxId, bool isLoop, float heightOffset) override;
    int Play() override;
    void Stop() override;
    void SetOnComplete(std::function<void()> onComplete) override { _onComplete = std::move(onComplete); }
    void SetPos(const Vec3& pos) override { _pos = pos; }
    void SetParent(Transform* parent) override { _parent = parent; }
    void OnReuse() override;

protected:
    void CallOnComplete();
    virtual void OnFxLoaded(GObject* fxObj);
    /// The load step of the play `id`.
    void _OnFxAssetLoaded(GObject* instance, int id);

    int _uniqueId = 0;
    int _fxId = 0;
    bool _isStop = true;
    bool _isLoop = false;
    std::function<void()> _onComplete;
    const EffectCfg* _fxCfg = nullptr;
    int64_t _endTime = 0;
    bool _isPlaying = false;
    bool _isLoading = false;
    Vec3 _pos{0};
    Vec3 _eulerAngles{0};
    Ref<Transform> _parent;
    Ref<GObject> _fxObject;
    PooledRef<Actor> _actorRef;
    ActorFxMgr* _fxMgr = nullptr;
};

/// The actor effect that the battle makes: a non-looping one ends by a real-time timer of the row's time.
class ActorTimeFx final : public ActorFx {
public:
    void Stop() override;
    void OnRecycle() override;

protected:
    void OnFxLoaded(GObject* fxObj) override;

private:
    void _OnFxTimeout();

    int _timerId = 0;
};

/// The effects component of an actor: its effect objects, free or in use, and the map of every playing actor effect
/// by unique id, shared by all actors.
class ActorFxMgr final : public ActorComponent {
public:
    /// A prepared effect, registered under its new id: the caller sets parent, position and completion, then plays it.
    IActorFx* PlayFx(int fxId, bool isLoop, const EffectCfg& cfg);
    /// Ids not registered are ignored.
    void StopFx(int uniqueId);
    static bool IsFxPlaying(int uniqueId);
    /// Actor effects playing in all actors.
    static size_t playingCount();

    /// Stops and recycles every effect object of the actor.
    void OnReuse() override;

private:
    std::vector<IActorFx*> _actorFxs;
};

}  // namespace stage
