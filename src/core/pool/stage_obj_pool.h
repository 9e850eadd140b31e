#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/obj_pool.h"
#include "core/res/res_mgr.h"
#include "platform/scene/node.h"
#include "platform/scene/template_asset.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {

/// A request that waits for its template's load: it hands an instance to its requester.
template <class TAsset>
class IPoolCallback {
public:
    virtual ~IPoolCallback() = default;
    /// The instance, or null when the template could not be loaded.
    virtual void Call(TAsset* asset) = 0;
    /// Whether a failed load still calls it (with null).
    virtual bool isCalledOnFailure() const = 0;
    /// Gives the record back.
    virtual void OnRelease() = 0;
};

/// The pooled form of a waiting request, with the caller's value when there is one.
template <class TAsset, class... TParam>
class PoolCallback : public IPoolCallback<TAsset>, public IReusableObj {
public:
    using Callback = std::function<void(TAsset*, TParam...)>;

    void SetCallback(Callback callback, bool isCalledOnFailure, TParam... param) {
        _callback = std::move(callback);
        _isCalledOnFailure = isCalledOnFailure;
        _param = std::tuple<TParam...>(std::move(param)...);
    }
    void Call(TAsset* asset) override {
        const Callback callback = _callback;
        if (callback) std::apply([&](auto&... param) { callback(asset, param...); }, _param);
    }
    bool isCalledOnFailure() const override { return _isCalledOnFailure; }
    void OnRelease() override { ObjPool::Reuse(this); }
    void OnReuse() override {
        _callback = nullptr;
        _param = {};
        _isCalledOnFailure = false;
    }

private:
    Callback _callback;
    std::tuple<TParam...> _param;
    bool _isCalledOnFailure = false;
};

/// What the pool knows of one asset path: its templates, its spares and its waiting requests.
template <class TAsset>
class StageObjCacheData {
public:
    using Template = std::shared_ptr<TemplateAsset>;

    explicit StageObjCacheData(std::string assetPath) : _assetPath(std::move(assetPath)) {
        _cachedAssets.reserve(16);
        _cachedObjs.reserve(32);
        _cbs.reserve(8);
    }

    const std::string& assetPath() const { return _assetPath; }

    /// Switches the template inactive, so that every clone starts inactive.
    void CacheAsset(std::string_view name, Template asset) {
        asset->root()->SetActive(false);
        _cachedAssets.insert_or_assign(std::string(name), std::move(asset));
    }
    void CacheObj(std::string_view name, TAsset* obj) { _Queue(name).emplace_back(obj); }
    /// Marks or unmarks the name as loading; answers whether it was marked.
    bool SetAssetLoadingState(std::string_view name, bool isLoading) {
        const auto found = _loadingAssets.find(name);
        const bool was = found != _loadingAssets.end();
        if (isLoading && !was) _loadingAssets.emplace(name);
        if (!isLoading && was) _loadingAssets.erase(found);
        return was;
    }
    bool IsAssetLoading(std::string_view name) const { return _loadingAssets.contains(name); }
    void AddAssetCallback(std::string_view name, IPoolCallback<TAsset>* cb) {
        auto found = _cbs.find(name);
        if (found == _cbs.end()) found = _cbs.emplace(std::string(name), std::vector<IPoolCallback<TAsset>*>()).first;
        found->second.push_back(cb);
    }
    /// Takes the waiting requests of the name out, in order of arrival.
    std::vector<IPoolCallback<TAsset>*> TakeAssetHandlers(std::string_view name) {
        const auto found = _cbs.find(name);
        if (found == _cbs.end()) return {};
        return std::exchange(found->second, {});
    }
    /// The oldest spare that still exists.
    bool GetCachedObj(std::string_view name, TAsset*& asset) {
        asset = nullptr;
        auto* queue = FindValue(_cachedObjs, name);
        while (queue && !queue->empty() && !asset) {
            asset = queue->front().Get();
            queue->pop_front();
        }
        return asset != nullptr;
    }
    bool GetCachedAsset(std::string_view name, Template& asset) const {
        const auto* found = FindValue(_cachedAssets, name);
        asset = found ? *found : nullptr;
        return asset != nullptr;
    }

    /// Destroys every spare, gives back every template's bundle reference and drops the waiting requests.
    void Clear(const std::function<void(TAsset*)>& destroyObjHandler) {
        _ClearCachedObjs(destroyObjHandler);
        _ClearCachedAssets();
        for (auto& [name, callbacks] : _cbs) {
            for (auto* callback : callbacks) callback->OnRelease();
        }
        _cbs.clear();
        _loadingAssets.clear();
    }

private:
    std::deque<Ref<TAsset>>& _Queue(std::string_view name) {
        auto found = _cachedObjs.find(name);
        if (found == _cachedObjs.end()) found = _cachedObjs.emplace(std::string(name), std::deque<Ref<TAsset>>()).first;
        return found->second;
    }
    void _ClearCachedAssets() {
        auto assets = std::exchange(_cachedAssets, {});
        for (const auto& [name, asset] : assets) ResMgr::ReleaseBundleRef(_assetPath, name);
    }
    void _ClearCachedObjs(const std::function<void(TAsset*)>& destroyObjHandler) {
        auto queues = std::exchange(_cachedObjs, {});
        for (auto& [name, queue] : queues) {
            for (const Ref<TAsset>& spare : queue) {
                if (TAsset* alive = spare.Get()) destroyObjHandler(alive);
            }
        }
    }

    std::string _assetPath;
    StringMap<Template> _cachedAssets;
    StringSet _loadingAssets;
    StringMap<std::deque<Ref<TAsset>>> _cachedObjs;
    StringMap<std::vector<IPoolCallback<TAsset>*>> _cbs;
};

/// The base of the pools of scene instances. Per (asset path, asset name) it loads the template once through the
/// resource manager and keeps it, makes instances of it, and hands out instances that came back, oldest first. While
/// an asynchronous load of a template runs, further asynchronous requests for it join that load. Main thread only.
///
/// A failed asynchronous load lifts the loading mark and ends its waiting requests: those that asked to hear of a
/// failure are called with null. A template that arrives after Clear, or after a synchronous load cached the same
/// one, gives its bundle reference back; the waiting requests are served all the same.
template <class TClass, class TAsset>
class StageObjPool {
public:
    using Template = std::shared_ptr<TemplateAsset>;
    using Data = StageObjCacheData<TAsset>;

    static TClass& Instance() { return Immortal<TClass>(); }

    virtual ~StageObjPool() = default;

    /// A spare made ready by OnPreGetAsset, else a new instance; null when the template cannot be loaded.
    virtual TAsset* Get(std::string_view assetPah, std::string_view assetName) {
        TAsset* spare = nullptr;
        if (GetCachedObj(assetPah, assetName, spare)) return OnPreGetAsset(spare);
        return _GetNew(assetPah, assetName);
    }
    /// Hands an instance to `onComplete`: before returning when a spare or the template is there, else after the
    /// template's load. With `isCalledOnFailure`, a failed load calls it with null; otherwise not at all.
    template <class... Param>
    void GetAsync(std::string_view assetPah, std::string_view assetName,
                  std::function<void(TAsset*, Param...)> onComplete, bool isCalledOnFailure, Param... param) {
        TAsset* spare = nullptr;
        if (GetCachedObj(assetPah, assetName, spare)) {
            onComplete(OnPreGetAsset(spare), std::move(param)...);
            return;
        }
        Template asset;
        if (GetCachedAsset(assetPah, assetName, asset)) {
            onComplete(InstantiateObj(assetPah, assetName, asset), std::move(param)...);
            return;
        }
        auto* record = ObjPool::Get<PoolCallback<TAsset, Param...>>();
        record->SetCallback(std::move(onComplete), isCalledOnFailure, std::move(param)...);
        if (_SetAssetLoadingState(assetPah, assetName, true, record)) return;
        ResMgr::LoadAssetAsync(
            assetPah, assetName,
            [](const AssetPtr& loaded, const std::string& path, const std::string& name) {
                Instance()._OnLoadedAsset(AssetCast<TemplateAsset>(loaded), path, name);
            },
            std::string(assetPah), std::string(assetName));
    }

    /// Stores `val` as a spare of (path, name).
    virtual void Cache(std::string_view assetPath, std::string_view assetName, TAsset* val) {
        _FindOrMake(assetPath).CacheObj(assetName, val);
    }
    /// Destroys every spare and gives every template back; waiting requests are dropped uncalled. Instances lent
    /// out stay, and become spares again when recycled.
    virtual void Clear() {
        auto data = std::exchange(_cachedData, {});
        for (auto& [path, entry] : data) entry->Clear([this](TAsset* obj) { DestroyCachedObj(obj); });
    }

    bool GetCachedObj(std::string_view assetPath, std::string_view assetName, TAsset*& asset) {
        asset = nullptr;
        auto* data = FindValue(_cachedData, assetPath);
        return data && (*data)->GetCachedObj(assetName, asset);
    }
    bool GetCachedAsset(std::string_view assetPath, std::string_view assetName, Template& asset) const {
        asset = nullptr;
        const auto* data = FindValue(_cachedData, assetPath);
        return data && (*data)->GetCachedAsset(assetName, asset);
    }
    bool IsAssetLoading(std::string_view assetPath, std::string_view assetName) const {
        const auto* data = FindValue(_cachedData, assetPath);
        return data && (*data)->IsAssetLoading(assetName);
    }

protected:
    virtual TAsset* OnPreGetAsset(TAsset* obj) = 0;
    virtual TAsset* InstantiateObj(std::string_view assetPath, std::string_view assetName, const Template& obj) {
        (void)assetPath, (void)assetName, (void)obj;
        return nullptr;
    }
    virtual void DestroyCachedObj(TAsset* obj) = 0;

    /// Stores a spare through the base, past an override of Cache that refuses callers.
    void _CacheAsset(std::string_view assetPath, std::string_view assetName, TAsset* val) {
        _FindOrMake(assetPath).CacheObj(assetName, val);
    }

private:
    Data& _FindOrMake(std::string_view assetPath) {
        auto* found = FindValue(_cachedData, assetPath);
        if (found) return **found;
        return *_cachedData.emplace(std::string(assetPath), std::make_unique<Data>(std::string(assetPath)))
                    .first->second;
    }

    TAsset* _GetNew(std::string_view assetPath, std::string_view assetName) {
        Template asset;
        if (!GetCachedAsset(assetPath, assetName, asset)) {
            ResMgr::LoadAsset(assetPath, assetName)->GetAsset(asset);
            if (!asset) return nullptr;
            _FindOrMake(assetPath).CacheAsset(assetName, asset);
        }
        return InstantiateObj(assetPath, assetName, asset);
    }

    bool _SetAssetLoadingState(std::string_view assetPath, std::string_view assetName, bool isLoading,
                               IPoolCallback<TAsset>* callback) {
        Data& data = _FindOrMake(assetPath);
        data.AddAssetCallback(assetName, callback);
        return data.SetAssetLoadingState(assetName, isLoading);
    }

    void _OnLoadedAsset(const Template& loaded, const std::string& assetPath, const std::string& assetName) {
        auto* found = FindValue(_cachedData, assetPath);
        if (!found) {  // cleared meanwhile: nobody waits, and the reference goes back
            if (loaded) ResMgr::ReleaseBundleRef(assetPath, assetName);
            return;
        }
        Data& data = **found;
        data.SetAssetLoadingState(assetName, false);
        Template asset;
        if (data.GetCachedAsset(assetName, asset)) {
            if (loaded) ResMgr::ReleaseBundleRef(assetPath, assetName);  // a synchronous load was first
        } else if (loaded) {
            data.CacheAsset(assetName, loaded);
            asset = loaded;
        }
        for (IPoolCallback<TAsset>* callback : data.TakeAssetHandlers(assetName)) {
            if (asset) {
                callback->Call(InstantiateObj(assetPath, assetName, asset));
            } else if (callback->isCalledOnFailure()) {
                callback->Call(nullptr);
            }
            callback->OnRelease();
        }
    }

    StringMap<std::unique_ptr<Data>> _cachedData;
};

}  // namespace stage
