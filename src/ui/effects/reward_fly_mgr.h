#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/pool/g_object.h"
#include "core/pool/obj_pool.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua.h"
#include "platform/math/vector.h"
#include "platform/scene/object.h"

namespace stage {

class UIBehaviour;

/// One flying instance of a UIFx row's template: it pops up near its start, then flies into its destination. Kept
/// per UIFx id for reuse while idle.
class RewardFly {
public:
    int groupId = 0;
    bool isPlaying() const { return _isPlaying; }
    int resId() const { return _resId; }
    GObject* flyObject() const { return _flyObject.Get(); }

    /// False, flying nothing, when the row or its template is missing.
    bool OnPlay(int fxId, const Vec3& fromVec, const Vec3& toVec, float ftime, std::function<void(RewardFly*)> done);
    /// Lands at once, with the same calls as a landing.
    void OnStop();

private:
    void _OnComplete();

    int _resId = 0;
    bool _isPlaying = false;
    int _kinetraMoveId = 0, _kinetraScaleId = 0, _kinetraAlphaId = 0;
    Ref<GObject> _flyObject;
    std::function<void(RewardFly*)> _onComplete;
};

/// The flies of one request. A group ends once: when its routine has launched every fly and none is in flight.
class RewardFlyGroup : public IReusableObj {
public:
    int groupId = 0;
    int flyCount = 0;
    LuaFunction callback;
    LuaFunction onOneComplete;
    /// The routine is still launching flies.
    bool launching = false;

    /// A fly landed: onOneComplete(groupId, landed, isLast), then, when it was the last, callback(groupId). True when
    /// the group is done.
    bool OneFlyComplete();
    /// Called when the routine ends: true, after callback(groupId), when no fly is in flight.
    bool LaunchesEnded();
    void OnReuse() override;

private:
    int _flyTimes = 0;
};

/// Reward flies: groups of a UIFx row's instances that fly from an entity, a widget or a point into a widget of a
/// window, in the Info layer, launched one per frame. Static; UIMgr::Init calls Init. Main thread only.
class RewardFlyMgr {
public:
    /// Where an entity's body is in the world; installed by the layer that knows entities. Nothing for an unknown rid.
    using EntityLocator = std::function<std::optional<Vec3>(int rid)>;
    static void SetEntityLocator(EntityLocator locator) { _entityLocator = std::move(locator); }

    static void Init();

    /// Each returns the group id, or 0 after an error line when something is missing.
    static int BeginFlyFromEntity(int fxId, int entityRid, float xOffset, float yOffset, UIBehaviour* dstUI,
                                  const std::string& dstUIName, float flyTime, int num, LuaFunction onComplete);
    static int BeginFlyFromUI(int fxId, UIBehaviour* srcUI, const std::string& srcUIName, UIBehaviour* dstUI,
                              const std::string& dstUIName, float flyTime, int num, LuaFunction onComplete);
    static int BeginFlyFromPos(int fxId, float x, float y, UIBehaviour* dstUI, const std::string& dstUIName,
                               float flyTime, int num, LuaFunction onComplete, LuaFunction onOneComplete);
    /// Points in UI root coordinates. 0 for a UIFx id without a row.
    static int PlayEffect(int fxId, const Vec3& beginVec, const Vec3& endVec, float flyTime, int num,
                          LuaFunction onComplete, LuaFunction onOneComplete);
    /// Lands every flying fly of the group; flies not launched yet still launch.
    static void StopFlyEffect(int fxId, int id);

    // For tests and tools.
    static size_t groupCount() { return _flyGroups.size(); }
    static size_t flyCount(int fxId);

private:
    static Routine _BeginPlayEffect(int groupId, int fxId, Vec3 beginVec, Vec3 endVec, float flyTime, int num);
    static bool _CreateRewardFly(RewardFlyGroup* group, int fxId, const Vec3& from, const Vec3& to, float time);
    static void _OnComplete(RewardFly* fly);
    static void _EndGroup(int groupId);
    static bool _DstFound(UIBehaviour* dstUI, const std::string& dstUIName);

    static inline std::function<void(RewardFly*)> _OnFlyComplete;
    static inline std::unordered_map<int, std::vector<std::unique_ptr<RewardFly>>> _rewardFlyDict;
    static inline std::unordered_map<int, RewardFlyGroup*> _flyGroups;
    static inline EntityLocator _entityLocator;
};

}  // namespace stage
