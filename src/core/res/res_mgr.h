#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/res/load_operation.h"
#include "core/res/text_operation.h"
#include "platform/util/enum_names.h"

namespace stage {

enum class LangType { Default, Chinese, English, Arabic, Count };
STAGE_ENUM_NAMES(LangType, Default, Chinese, English, Arabic);

/// Maps a requested (path, name) to the run-time bundle path and asset name. It sets both outputs on every call and
/// gives the same outputs for the same inputs during a run.
using RelocateResHook =
    std::function<void(std::string_view orgPath, std::string_view orgName, std::string& rtPath, std::string& rtName)>;

/// Loads named assets, scenes and whole files. Assets and scenes come from asset bundles, kept open while a load's
/// reference, a pending asynchronous load or a dependent open bundle holds them; before a bundle is used, every
/// bundle that the dependency table lists for it is opened. Callers release with the same path and name with which
/// they loaded. Main thread only.
///
/// A callback runs with the asset (null when it could not be loaded) and the caller's values: before the call
/// returns for LoadAsset, in a later frame for LoadAssetAsync.
class ResMgr {
public:
    static constexpr std::string_view AppVersionTag = "VersionTag.txt";
    static constexpr std::string_view ResListName = "res_list.json";

    /// The caller takes the asset once with GetAsset.
    static LoadOperationPtr LoadAsset(std::string_view astPath, std::string_view astName);
    template <class Callback, class... Values>
    static LoadOperationPtr LoadAsset(
        std::string_view astPath, std::string_view astName, Callback callback,
        Values... values) requires std::invocable<Callback&, const AssetPtr&, Values&...> {
        return _LoadAsset(astPath, astName, false, _Bind(std::move(callback), std::move(values)...));
    }
    template <class Callback, class... Values>
    static LoadOperationPtr LoadAssetAsync(
        std::string_view astPath, std::string_view astName, Callback callback,
        Values... values) requires std::invocable<Callback&, const AssetPtr&, Values&...> {
        return _LoadAsset(astPath, astName, true, _Bind(std::move(callback), std::move(values)...));
    }
    /// Puts the scene named `astName` of the bundle on stage in a later frame; poll IsDone, then Release.
    static std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view astPath, std::string_view astName,
                                                          LoadSceneMode mode);
    /// A whole file below the download or streaming folder, read before the call returns.
    static std::shared_ptr<TextOperation> LoadTextBytes(std::string_view astPath, std::string_view astName,
                                                        bool isDecrpty);
    /// The same, falling back to the built-in resources instead of the streaming folder.
    static std::shared_ptr<TextOperation> LoadResourcesTextBytes(std::string_view astPath, std::string_view astName,
                                                                 bool isDecrpty);

    /// Drops the reference that one load of the pair took; the last one unloads the bundle, and the dependencies
    /// that nothing else holds. A pair never loaded, or both parts empty, changes nothing.
    static void ReleaseBundleRef(std::string_view astPath, std::string_view astName);

    static void SetResRelocateHook(RelocateResHook hook);
    static void SetLangType(LangType langType, std::string suffix);
    static LangType langType();
    static const std::string& suffix();
    static void GetRunTimeRes(std::string_view orgPath, std::string_view orgName, std::string& rtPath,
                              std::string& rtName);

    /// Runs the operation's main step and finishes it when it is done.
    static void ExecuteLoadOp(LoadOperation& op);

    // The bundle cache, for tests and tools.
    static bool IsBundleCached(std::string_view bundleName);
    /// -1 when the bundle is not cached.
    static int BundleRefCount(std::string_view bundleName);
    static size_t BundleDependentCount(std::string_view bundleName);
    static size_t cachedBundleCount();

private:
    friend class ResourceOperation;
    friend class SceneOperation;

    template <class Callback, class... Values>
    static LoadAssetCallback _Bind(Callback callback, Values... values) {
        if constexpr (sizeof...(Values) == 0) {
            return LoadAssetCallback(std::move(callback));
        } else {
            return [callback = std::move(callback),
                    values = std::tuple(std::move(values)...)](const AssetPtr& asset) mutable {
                std::apply([&](auto&... held) { callback(asset, held...); }, values);
            };
        }
    }
    static LoadOperationPtr _LoadAsset(std::string_view astPath, std::string_view astName, bool isAsync,
                                       LoadAssetCallback callback);
};

}  // namespace stage
