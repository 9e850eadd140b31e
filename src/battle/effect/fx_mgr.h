#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/pool/g_object.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace stage {

class Transform;
struct EffectCfg;

/// A scene effect: one play of an effect row, placed in the world. The setters return the effect for chaining.
class IFx {
public:
    virtual ~IFx() = default;
    /// The unique id of the current play; 0 when free.
    virtual int id() const = 0;
    /// Neither loading, playing nor waiting to play.
    virtual bool isUseable() const = 0;
    virtual IFx* Init(int fxId, bool isLoop) = 0;
    virtual IFx* SetUniqueId(int id) = 0;
    virtual void Update() = 0;
    /// The play's id, or -1 when the effect row is missing.
    virtual int Play(bool isAsync) = 0;
    virtual void Stop() = 0;
    virtual void Dispose() = 0;
    /// The local position under the parent.
    virtual IFx* SetPos(const Vec3& pos) = 0;
    /// The world rotation.
    virtual IFx* SetEulerAngles(const Vec3& eulerAngles) = 0;
    virtual IFx* SetParent(Transform* parent) = 0;
    virtual IFx* SetSortingInfo(const std::string& sortingLayer, int sortingOrder) = 0;
    /// Runs once when a non-looping play has run its time, or when no instance could be made.
    virtual IFx* SetOnComplete(std::function<void()> onComplete) = 0;
};

/// One slot of the scene effects. Free → prepared (plays at the next update, or when Play is called) → loading →
/// playing → free again. A load result that arrives for a play that has ended goes straight back to the pool.
class Fx final : public IFx {
public:
    int id() const override { return _id; }
    bool isUseable() const override { return !_isLoading && !_isPlaying && !_isReadyPlay; }
    bool isPlaying() const { return _isPlaying; }
    /// Not looping and the battle clock has reached the end of the row's time.
    bool isDone() const;
    /// The instance while playing.
    GObject* fxObject() const { return _fxObject.Get(); }

    IFx* Init(int fxId, bool isLoop) override;
    IFx* SetUniqueId(int id) override;
    void Update() override;
    int Play(bool isAsync) override;
    void Stop() override;
    void Dispose() override;
    IFx* SetPos(const Vec3& pos) override;
    IFx* SetEulerAngles(const Vec3& eulerAngles) override;
    IFx* SetParent(Transform* parent) override;
    IFx* SetSortingInfo(const std::string& sortingLayer, int sortingOrder) override;
    IFx* SetOnComplete(std::function<void()> onComplete) override;

private:
    friend class FxMgr;
    /// The load step of the play `id`.
    void _OnFxLoaded(GObject* instance, int id);
    void _CallOnComplete();

    int _id = 0;
    int _fxId = 0;
    bool _isLoop = false;
    bool _isPlaying = false;
    bool _isLoading = false;
    bool _isReadyPlay = false;
    std::string _sortingLayerName = "Objects";
    int _sortingOrder = 0;
    int64_t _endTime = 0;
    Vec3 _pos{0};
    Vec3 _eulerAngles{0};
    const EffectCfg* _fxCfg = nullptr;
    Ref<Transform> _parent;
    Ref<GObject> _fxObject;
    std::function<void()> _onComplete;
};

/// The scene effects of the battle, under the persistent root "Fx": a reusable list of slots, a fresh unique id for
/// every play, and the end of non-looping plays on the pausable client clock. Main thread only.
class FxMgr {
public:
    /// Makes the root; once, at start-up.
    static void Init();
    /// A prepared effect at the root (layer "Objects", order 0), or null with an error line when the row is missing.
    /// It starts at the next Update unless the caller calls Play.
    static IFx* PlaySceneFx(int fxId);
    static IFx* PlaySceneFx(int fxId, const Vec3& pos);
    static IFx* PlaySceneFx(int fxId, const Vec3& pos, const Vec3& eulerAngles);
    /// Ids not in use, 0 among them, are ignored.
    static void StopFx(int uniqueId);
    /// Starts prepared effects and ends those whose time has run out.
    static void Update(float deltaTime);
    /// Stops every play and drops the slots; at the unload of a scene's objects.
    static void Clear();

    static Transform* fxRoot();
    /// The slot of a play not yet stopped, or null.
    static IFx* GetFx(int uniqueId);
    /// Slots held, free ones included.
    static size_t slotCount();
};

}  // namespace stage
