#pragma once

#include <functional>
#include <string_view>

#include "core/pool/g_object.h"
#include "core/pool/stage_obj_pool.h"

namespace stage {

/// The plain object pool: spares wait under the persistent, inactive root "ObjPools".
class GObjPool : public StageObjPool<GObjPool, GObject> {
public:
    /// Closed to callers: logs "Please use Gobj.Recycle()" and stores nothing.
    void Cache(std::string_view assetPath, std::string_view assetName, GObject* val) override;
    /// The root, made on first use.
    static Transform* poolRoot();

protected:
    GObject* OnPreGetAsset(GObject* obj) override;
    GObject* InstantiateObj(std::string_view assetPath, std::string_view assetName, const Template& obj) override;
    void DestroyCachedObj(GObject* obj) override;

private:
    friend class PoolUtility;
    void _CacheAsset(const std::string& assetPath, const std::string& assetName, GObject* obj);
};

/// The effect pool: spares are hidden under the persistent root "FxPools", made at the first recycle. A recycled
/// effect is always hidden, also one that was never moved out from under the root.
class FxPool : public StageObjPool<FxPool, GObject> {
public:
    void Cache(std::string_view assetPath, std::string_view assetName, GObject* val) override;
    /// Null until the first recycle.
    Transform* poolRoot() const { return _poolRoot.Get(); }

protected:
    GObject* OnPreGetAsset(GObject* obj) override;
    GObject* InstantiateObj(std::string_view assetPath, std::string_view assetName, const Template& obj) override;
    void DestroyCachedObj(GObject* obj) override;

private:
    void _CacheAsset(const std::string& assetPath, const std::string& assetName, GObject* obj);

    Ref<Transform> _poolRoot;
};

/// Where the client takes pooled scene instances. A new instance starts inactive at the scene root and survives scene
/// loads; the caller re-parents, places and shows it, and gives it back with GObject::Recycle. Main thread only.
class PoolUtility {
public:
    /// Null when the template cannot be loaded.
    static GObject* GetFx(std::string_view astPath, std::string_view astName);
    /// Calls `onLoadComplete` with an instance and `param`: at once when a spare or the template is there, else after
    /// the template's load, with null when none could be made.
    template <class T>
    static void GetFx(std::string_view astPath, std::string_view astName,
                      std::function<void(GObject*, T)> onLoadComplete, T param) {
        FxPool::Instance().GetAsync<T>(astPath, astName, std::move(onLoadComplete), true, std::move(param));
    }
    static GObject* GetObject(std::string_view astPath, std::string_view astName);
    /// The same for the object pool; when the template cannot be loaded, the callback is not called.
    static void GetObject(std::string_view astPath, std::string_view astName,
                          std::function<void(GObject*)> onLoadComplete);
    /// Empties the effect pool, then the object pool.
    static void Clear();
};

}  // namespace stage
