#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <cstdint>
#include <functional>

#include "core/update/res_update_state.h"
#include "core/util/singleton.h"
#include "platform/engine/routine.h"

namespace stage {

/// The start-up resource updater's component. It holds the bundle dependency table, which its last step builds from
/// "abd.json" (downloaded copy first); the resource manager looks bundles up in it. Main thread only.
class ResMonitor : public SingletonBehaviour<ResMonitor> {
public:
    // The update itself lives in core/update/res_monitor_update.cpp.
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

    /// Every bundle that `bundleName` depends on, in the order to open them; null when the table has no entry or is
    /// not built yet. Equal keys share one interned text, so the views stay valid for the run.
    static const std::vector<std::string_view>* GetDepBundles(std::string_view bundleName);
    /// Whether the table has been built.
    static bool isDepManifestBuilt();

    /// Loads "abd.json" (scrambled) through the resource manager and builds the table from it, once for the run; a
    /// later call does nothing. A missing or bad file is logged and gives an empty table. The updater's routine
    /// calls this as its last act, however it ends.
    static void _GetDepManifestInternal();
    /// Builds the table from the file's text: a JSON object whose members map a bundle key to an array of keys.
    /// Throws JsonError for anything else.
    static void BuildDepManifest(std::string_view text);
};

}  // namespace stage
