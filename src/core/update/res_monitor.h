#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <cstdint>
#include <functional>

#include "core/res/bundle_dep_table.h"
#include "core/update/res_update_state.h"
#include "core/util/singleton.h"
#include "platform/engine/routine.h"

namespace stage {

/// The start-up resource updater's component: version check, resource list, and the download and install of packs. Its
/// last step builds the bundle dependency table. Main thread only.
class ResMonitor : public SingletonBehaviour<ResMonitor> {
public:
    using LaunchType = ResLaunchType;

    /// The whole update, once per start; its last act builds the dependency table, however it ends. Throws
    /// ResUpdateError when the packaged version tag is missing or unreadable.
    static Routine InitEnv();
    Routine CheckAssetEnv();
    /// The one state handler, called synchronously at every change of state; a later call replaces it.
    static void OnResStateChanged(std::function<void(ResUpdateState)> handler);
    /// The one confirmation handler, given the total size of the due packs; without one the download starts at once.
    static void OnShowUpdateConfirmDialog(std::function<void(int64_t)> handler);
    /// The player's confirmation: the download starts within a second.
    static void ResumeUpdateRes();
    static ResUpdateState resUpdateState();
    static int resCode();
    static int gameVersion();

    /// The bundle dependency table's (core/res/bundle_dep_table.h), under the updater's names.
    static const std::vector<std::string_view>* GetDepBundles(std::string_view bundleName) {
        return BundleDepTable::Find(bundleName);
    }
    /// The updater's routine calls this as its last act, however it ends.
    static void _GetDepManifestInternal() { BundleDepTable::Load(); }
    static void BuildDepManifest(std::string_view text) { BundleDepTable::Build(text); }
};

}  // namespace stage
