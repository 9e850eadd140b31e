/*
 * Opens asset bundles with their dependencies, runs asset and scene loads on them, and unloads
 * each bundle when its last holder goes. A request is relocated, given to an operation and run by
 * ExecuteLoadOp; the operation's Execute gets its bundle record from PrepareBundle and loads at
 * once or waits for the engine. All of this shares the one record map in ResState, keyed by
 * run-time bundle path. Finishing or releasing an operation does not give back the reference it
 * took: the caller does that with ReleaseBundleRef.
 */
#include "core/res/res_mgr.h"

#include <memory>
#include <vector>

#include "core/log/logcat.h"
#include "core/res/bundle_dep_table.h"
#include "core/res/res_deps_locater.h"
#include "core/util/file_utility.h"
#include "platform/assets/asset_bundle.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_asset.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

/// One open bundle. It stays while a load's reference, a pending asynchronous load or a dependent holds it.
class ResBundleRecord {
public:
    explicit ResBundleRecord(std::shared_ptr<AssetBundle> bundle) : _assetBundle(std::move(bundle)) {}

    AssetBundle& bundle() { return *_assetBundle; }
    int refCount() const { return _refCount; }
    size_t dependentCount() const { return _refBundles.size(); }

    void AddRefCount() { ++_refCount; }
    /// Never below 0.
    bool ReduceRefCount() {
        if (_refCount > 0) --_refCount;
        return IsHasRef();
    }
    // The three holders are independent: a bundle with a count of 0 still stays open while an
    // engine load is pending or a dependent is recorded.
    bool IsHasRef() const { return _refCount > 0 || _pendingLoads > 0 || !_refBundles.empty(); }
    void AddRefBunldle(std::string_view name) { _refBundles.emplace(name); }
    bool RemoveRefBunldle(std::string_view name) {
        // A name that is not recorded is ignored, which happens when the dependent was itself
        // opened only as a dependency and never linked to its own.
        if (const auto found = _refBundles.find(name); found != _refBundles.end()) _refBundles.erase(found);
        return IsHasRef();
    }
    void BeginPendingLoad() { ++_pendingLoads; }
    void EndPendingLoad() {
        if (_pendingLoads > 0) --_pendingLoads;
    }
    void Dispose() { _assetBundle->Unload(); }

private:
    std::shared_ptr<AssetBundle> _assetBundle;
    int _refCount = 0;
    int _pendingLoads = 0;
    // Names of the open bundles that depend on this one. As a set, it holds a dependent once
    // however often that bundle is loaded, so one removal is enough.
    StringSet _refBundles;
};

struct ResState {
    ResState() { resBundleCaches.reserve(32); }
    StringMap<std::unique_ptr<ResBundleRecord>> resBundleCaches;
    RelocateResHook relocateResHandler;
    LangType langType = LangType::Default;
    std::string suffix;
};

ResState& State() {
    return Immortal<ResState>();
}

ResBundleRecord* GetCachedBundle(std::string_view bundleName) {
    auto* found = FindValue(State().resBundleCaches, bundleName);
    return found ? found->get() : nullptr;
}

/// Opens the bundle file and caches it; null, with the error, when it cannot be opened.
ResBundleRecord* OpenAndCacheBundle(std::string_view bundleName) {
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = AssetBundle::Open(std::string(bundleName), ResDepsLocater::GetAssetPath(bundleName));
    } catch (const Error& failure) {
        Logcat::Err(failure.what());
    }
    // Covers both a thrown error and a null result, so no record is ever made without a bundle.
    if (!bundle) {
        Logcat::Err<ResMgr>("cached bundle is null!");
        return nullptr;
    }
    // The map owns records through unique_ptr, so the returned pointer survives later insertions;
    // it dies when RemoveIfUnused erases the entry.
    auto& record = State().resBundleCaches[std::string(bundleName)];
    record = std::make_unique<ResBundleRecord>(std::move(bundle));
    return record.get();
}

// Declared early because it and LetGoOfDependencies call each other to unload down the dependency
// chain.
void RemoveIfUnused(const std::string& bundleName);

/// Takes `bundleName` out of the dependents of each of its dependencies, unloading those that nothing else holds.
void LetGoOfDependencies(const std::string& bundleName) {
    const auto* dependencies = BundleDepTable::Find(bundleName);
    if (!dependencies) return;
    for (std::string_view dependency : *dependencies) {
        ResBundleRecord* held = GetCachedBundle(dependency);
        if (!held) continue;
        if (!held->RemoveRefBunldle(bundleName)) RemoveIfUnused(std::string(dependency));
    }
}

/// Unloads the bundle when nothing holds it any more, then lets go of its own dependencies the same way.
void RemoveIfUnused(const std::string& bundleName) {
    ResBundleRecord* record = GetCachedBundle(bundleName);
    if (!record || record->IsHasRef()) return;
    // The entry is erased before the dependencies are let go, so a dependency cycle that leads
    // back here finds no record and stops. Example: A has one reference and B is held only by A;
    // releasing A unloads A, takes A out of B's dependents, and then unloads B.
    record->Dispose();
    State().resBundleCaches.erase(bundleName);
    LetGoOfDependencies(bundleName);
}

/// Opens every bundle that `bundleName` depends on and records it as their dependent. When one cannot be opened the
/// load fails: the bundles opened here are closed again and no link is left behind.
bool AnalysisDependenciesBundles(const std::string& bundleName) {
    const auto* dependencies = BundleDepTable::Find(bundleName);
    if (!dependencies) return true;
    // Only bundles opened by this call are listed, so a failure leaves those that were already
    // cached alone. With dependencies A, B and C, where A is cached, B opens and C fails, only B
    // is closed.
    std::vector<std::string> opened;
    for (std::string_view dependency : *dependencies) {
        if (GetCachedBundle(dependency)) continue;
        if (!OpenAndCacheBundle(dependency)) {
            for (const auto& key : opened) RemoveIfUnused(key);
            return false;
        }
        opened.emplace_back(dependency);
    }
    // Linking waits until every dependency is open, so a failure above has no links to undo and
    // each lookup here finds a record.
    for (std::string_view dependency : *dependencies) GetCachedBundle(dependency)->AddRefBunldle(bundleName);
    return true;
}

/// The record of the operation's bundle with its dependencies open, or null with the errors written.
ResBundleRecord* PrepareBundle(const std::string& key) {
    // Runs even when the bundle is cached: it may have been opened as another bundle's dependency,
    // which does not link it to its own dependencies.
    if (!AnalysisDependenciesBundles(key)) return nullptr;
    if (ResBundleRecord* cached = GetCachedBundle(key)) return cached;
    ResBundleRecord* opened = OpenAndCacheBundle(key);
    // A bundle that cannot be opened holds nothing: its dependencies are let go as if it had been released.
    if (!opened) LetGoOfDependencies(key);
    return opened;
}

}  // namespace

// The asset step.

bool ResourceOperation::Execute() {
    LoadOperation::Execute();
    // For a bundle request this is the run-time path alone, the same key that ReleaseBundleRef
    // looks up.
    const std::string key = RunTimeFullPath();
    ResBundleRecord* record = PrepareBundle(key);
    if (!record) {
        Logcat::Err<SceneOperation>("Load asset bundle error：{0}", _resLoadParam->ToString());
        // The operation still counts as done, with no asset and no reference taken, so
        // ExecuteLoadOp finishes it and a callback gets null.
        return true;
    }
    if (IsAsyncLoad()) {
        // The pending count keeps the bundle open during the wait; the reference itself is taken
        // only in OnAsyncOpDone.
        record->BeginPendingLoad();
        BeginAsyncOp(record->bundle().LoadAssetAsync(RunTimeAstName()));
        return true;
    }
    // Taken before the load and kept even if the load fails, so the bundle stays open until
    // ReleaseBundleRef is called for the pair.
    record->AddRefCount();
    try {
        _target = record->bundle().LoadAsset(RunTimeAstName());
    } catch (const Error& failure) {
        Logcat::Err(failure.what());
    }
    if (!_target) Logcat::Err("Asset load failed：bundle:{0}, astName:{1}", key, RunTimeAstName());
    return true;
}

// Turns the pending hold into a reference when the asset arrived and the operation was not
// released. With no other holder, pending 1 and count 0 become 0 and 1 and the bundle stays; after
// a failure or an early release both are 0, and the last line unloads it. That check must
// therefore follow AddRefCount.
void ResourceOperation::OnAsyncOpDone(AsyncOperation& operation) {
    const auto& load = static_cast<AssetLoad&>(operation);
    const std::string key = RunTimeFullPath();
    ResBundleRecord* record = GetCachedBundle(key);
    if (record) record->EndPendingLoad();
    if (!_isReleased) _target = load.asset();
    if (!load.asset()) {
        if (!load.error().empty()) Logcat::Err(load.error());
        Logcat::Err("Asset load failed：bundle:{0}, astName:{1}", key, RunTimeAstName());
    } else if (record && !_isReleased) {
        record->AddRefCount();
    }
    if (record) RemoveIfUnused(key);
}

// The scene step.

bool SceneOperation::Execute() {
    LoadOperation::Execute();
    const std::string key = RunTimeFullPath();
    ResBundleRecord* record = PrepareBundle(key);
    if (!record) {
        Logcat::Err<SceneOperation>("LoadAssetError {0}", _resLoadParam->ToString());
        return true;
    }
    record->BeginPendingLoad();
    BeginAsyncOp(record->bundle().LoadSceneAsync(RunTimeAstName()));
    return true;
}

void SceneOperation::OnAsyncOpDone(AsyncOperation& operation) {
    const auto& load = static_cast<AssetLoad&>(operation);
    const std::string key = RunTimeFullPath();
    // No RemoveIfUnused is needed in this step, unlike the asset step: the reference added below
    // holds the bundle.
    ResBundleRecord* record = GetCachedBundle(key);
    if (record) {
        record->EndPendingLoad();
        record->AddRefCount();  // whatever the outcome: the caller releases the pair
    }
    const auto scene = AssetCast<SceneAsset>(load.asset());
    if (!scene) {
        if (!load.error().empty()) Logcat::Err(load.error());
        Logcat::Err<SceneOperation>("LoadAssetError {0}", _resLoadParam->ToString());
    } else if (!_isReleased) {
        _scene = _loadMode == LoadSceneMode::Additive ? Scenes::LoadAdditive(*scene) : Scenes::Load(*scene);
    }
}

Scene* SceneOperation::scene() const {
    // Release does not clear _scene, so the flag is what makes a released operation answer null.
    return _isReleased ? nullptr : _scene.Get();
}

// The manager.

LoadOperationPtr ResMgr::LoadAsset(std::string_view astPath, std::string_view astName) {
    return _LoadAsset(astPath, astName, false, nullptr);
}

LoadOperationPtr ResMgr::_LoadAsset(std::string_view astPath, std::string_view astName, bool isAsync,
                                    LoadAssetCallback callback) {
    auto op = std::make_shared<ResourceOperation>(std::move(callback));
    ResLoadParam param;
    // With no hook, path "ui/main" and name "Panel" give the bundle key "ui/main" and the asset
    // name "Panel".
    param.Init(astPath, astName, false);
    param.isAsync = isAsync;
    op->SetResLoadParam(std::move(param));
    ExecuteLoadOp(*op);
    return op;
}

std::shared_ptr<SceneOperation> ResMgr::LoadSceneAsync(std::string_view astPath, std::string_view astName,
                                                       LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>(mode);
    ResLoadParam param;
    param.Init(astPath, astName, false);
    param.isAsync = true;
    op->SetResLoadParam(std::move(param));
    ExecuteLoadOp(*op);
    return op;
}

namespace {

// Picks the reader by where the file is: TextOperationByte for a downloaded copy, otherwise the
// Packaged type. Init must come first, because the lookup uses the relocated path and name joined,
// not the caller's.
template <class Packaged>
std::shared_ptr<TextOperation> ProduceByteOperation(std::string_view astPath, std::string_view astName,
                                                    bool isDecrpty) {
    ResLoadParam param;
    param.Init(astPath, astName, true);
    param.isDecrpty = isDecrpty;
    std::shared_ptr<TextOperation> op;
    if (ResDepsLocater::IsDynamicAsset(param.runTimeFullPath())) {
        op = std::make_shared<TextOperationByte>();
    } else {
        op = std::make_shared<Packaged>();
    }
    op->SetResLoadParam(std::move(param));
    ResMgr::ExecuteLoadOp(*op);
    return op;
}

}  // namespace

std::shared_ptr<TextOperation> ResMgr::LoadTextBytes(std::string_view astPath, std::string_view astName,
                                                     bool isDecrpty) {
    return ProduceByteOperation<WByteOperation>(astPath, astName, isDecrpty);
}

std::shared_ptr<TextOperation> ResMgr::LoadResourcesTextBytes(std::string_view astPath, std::string_view astName,
                                                              bool isDecrpty) {
    return ProduceByteOperation<ResourcesTextOperationByte>(astPath, astName, isDecrpty);
}

void ResMgr::ReleaseBundleRef(std::string_view astPath, std::string_view astName) {
    if (astPath.empty() && astName.empty()) return;
    std::string key, name;
    // Relocated again from the caller's pair, so the hook must still give the result it gave at
    // load time or another bundle's count is lowered.
    GetRunTimeRes(astPath, astName, key, name);
    ResBundleRecord* record = GetCachedBundle(key);
    if (!record) return;
    // True while anything still holds the bundle: a count going from 2 to 1 stops here, and so
    // does 1 to 0 with a dependent left.
    if (record->ReduceRefCount()) return;
    RemoveIfUnused(key);
}

void ResMgr::SetResRelocateHook(RelocateResHook hook) {
    State().relocateResHandler = std::move(hook);
}

void ResMgr::SetLangType(LangType langType, std::string suffix) {
    State().langType = langType;
    State().suffix = std::move(suffix);
}

LangType ResMgr::langType() {
    return State().langType;
}

const std::string& ResMgr::suffix() {
    return State().suffix;
}

void ResMgr::GetRunTimeRes(std::string_view orgPath, std::string_view orgName, std::string& rtPath,
                           std::string& rtName) {
    // A copy: the hook may replace itself while it runs.
    if (const RelocateResHook hook = State().relocateResHandler) {
        hook(orgPath, orgName, rtPath, rtName);
    } else {
        rtPath = orgPath;
        rtName = orgName;
    }
}

void ResMgr::ExecuteLoadOp(LoadOperation& op) {
    // Held, so that a callback that lets go of its last reference does not end the operation under us.
    const auto held = op.shared_from_this();
    if (!op.Execute()) Logcat::Warn("LoadAsset[{0}] Execute return false?", op.RunTimeFullPath());
    // An operation waiting for the engine is not done yet; its Finish comes from
    // _OnAsyncOpCompleted. A false result from Execute only warns and does not prevent finishing.
    if (op.IsDone()) op.Finish();
}

bool ResMgr::IsBundleCached(std::string_view bundleName) {
    return GetCachedBundle(bundleName) != nullptr;
}

int ResMgr::BundleRefCount(std::string_view bundleName) {
    const ResBundleRecord* record = GetCachedBundle(bundleName);
    // 0 is also a real answer: the bundle is open only for a dependent or a pending load.
    return record ? record->refCount() : -1;
}

size_t ResMgr::BundleDependentCount(std::string_view bundleName) {
    const ResBundleRecord* record = GetCachedBundle(bundleName);
    return record ? record->dependentCount() : 0;
}

size_t ResMgr::cachedBundleCount() {
    return State().resBundleCaches.size();
}

}  // namespace stage
