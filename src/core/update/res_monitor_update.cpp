// The start-up resource updater of ResMonitor: version check, resource list, and the download and install of packs.
#include <deque>
#include <filesystem>

#include "core/log/logcat.h"
#include "core/res/res_mgr.h"
#include "core/res/res_monitor.h"
#include "core/update/res_pack_installer.h"
#include "core/util/env.h"
#include "core/util/routine_utility.h"
#include "platform/store/save_store.h"
#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/scramble.h"
#include "platform/web/web_request.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

constexpr int LIST_TIMEOUT_SECONDS = 30;
constexpr int PACK_STALL_SECONDS = 30;

// One object holds everything the static methods and the update routine share. It outlives the
// routine, so what a run leaves in the queue or the state is still there afterwards.
struct UpdateState {
    std::deque<ResListInfo> _waitingUpdateQueue;
    int _resCode = 0;
    ResVersionInfo _versionInfo;
    std::string _httpsUrl;
    ResUpdateState _resUpdateState = ResUpdateState::None;
    ResLaunchType _launchType = ResLaunchType::Normal;
    std::function<void(ResUpdateState)> _OnStateChangedHandler;
    std::function<void(int64_t)> _onUpdateConfirmDialog;
};

UpdateState& State() {
    return Immortal<UpdateState>();
}

// Setting the state it already has does nothing, so the handler hears of real changes only. The
// state is stored before the call, and a handler that asks resUpdateState() sees the new one.
void SetState(ResUpdateState state) {
    auto& self = State();
    if (self._resUpdateState == state) return;
    self._resUpdateState = state;
    // The handler is copied first, so it may replace itself through OnResStateChanged while it
    // runs.
    if (const auto handler = self._OnStateChangedHandler) handler(state);
}

// Without an Env the build counts as a release one: debug packs are skipped and the Release folder
// is used.
bool IsDebug() {
    const Env* env = Env::Instance();
    return env && env->isDebug();
}

SaveStore& Store() {
    return SaveStore::Default();
}

void _UpdateResVersionInfo(const ResVersionInfo& info) {
    Store().Save("app_build_time", info.buildTime);
    Store().Save("app_version", info.version);
    Store().Save("app_res_code", info.resVersion);
}

// Outside a cover install the code may only rise: with 12 in use, 15 is taken and saved, while 12
// or 11 is logged and changes nothing.
void _SetNewResCode(int code, bool isCover) {
    auto& self = State();
    if (isCover || self._resCode < code) {
        self._resCode = code;
        Store().Save("res_code", code);
    } else {
        Logcat::Err<ResMgr>("Res code is Error：{0}, {1}", code, self._resCode);
    }
}

// The download folder, empty.
void ResetDownloadFolder() {
    const fs::path folder = Env::ResDynamicPath::dataPath();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
}

// The installer holds only paths, so a new one for each use finds the same staged files and marker
// on disk.
ResPackInstaller Installer() {
    return ResPackInstaller(Env::ResDynamicPath::dataPath());
}

// Compares the package's tag with the keys of the last start to tell a first start, a normal one
// and a new package laid over an old one. Then it settles any staged pack and builds the base
// address, which needs the tag.
void _InitResEnv() {
    auto& self = State();
    SetState(ResUpdateState::Res_InitEnv);
    Env::ResDynamicPath::Init();
    std::optional<std::string> text;
    ResMgr::LoadResourcesTextBytes("", ResMgr::AppVersionTag, true)->GetText(text);
    if (!text) throw ResUpdateError("the version tag VersionTag.txt is missing");
    try {
        self._versionInfo = ResVersionInfo::Parse(*text);
    } catch (const Error& failure) {
        throw ResUpdateError(Format("the version tag VersionTag.txt is unreadable: {0}", failure.what()));
    }
    const ResVersionInfo& tag = self._versionInfo;
    // -1 stands for a key that was never saved.
    const int buildTime = Store().LoadInt("app_build_time", -1);
    const int version = Store().LoadInt("app_version", -1);
    const int appResCode = Store().LoadInt("app_res_code", -1);
    if (buildTime == -1) {
        self._launchType = ResLaunchType::Fitst;
        _UpdateResVersionInfo(tag);
        _SetNewResCode(tag.resVersion, false);
    } else if (buildTime == tag.buildTime && version == tag.version && appResCode == tag.resVersion) {
        self._launchType = ResLaunchType::Normal;
        // Packs may have raised the code above the packaged one, so the saved code counts; the
        // packaged code is only the fallback.
        self._resCode = Store().LoadInt("res_code", appResCode);
    } else {
        self._launchType = ResLaunchType::Cover;
        // Emptied before the keys say that this package is in place: an interruption must not leave old files.
        ResetDownloadFolder();
        // A pack staged under the previous package must not be moved into this one's folder.
        Installer().Discard();
        _UpdateResVersionInfo(tag);
        // Forced, because the new package may carry a lower code than the old one had reached
        // through packs.
        _SetNewResCode(tag.resVersion, true);
    }
    if (self._launchType != ResLaunchType::Cover) {
        // A pack that was staged whole before an interruption is finished; a partial one is thrown away.
        ResPackInstaller installer = Installer();
        if (const auto pending = installer.PendingCode()) {
            // Move, save the code, then drop the marker. A kill before the last step only makes
            // the next start repeat this, and the move then handles just the files that are still
            // staged.
            installer.MoveIntoPlace();
            _SetNewResCode(*pending, false);
            installer.Finish();
        } else {
            installer.Discard();
        }
    }
    self._httpsUrl = Format("{0}/StageAssets/{1}/Android/{2}/{3}/", tag.httpsAddress, tag.packageName, tag.resDir,
                            IsDebug() ? "Debug" : "Release");
    Logcat::Info("launchType:{0}, version:{1}, resCode:{2}, isDebug ={3}, https = {4}", self._launchType, tag.version,
                 self._resCode, IsDebug(), self._httpsUrl);
}

void _CheckNewAppLaunch() {
    switch (State()._launchType) {
        case ResLaunchType::Cover:
            fs::create_directories(Env::ResDynamicPath::dataPath());
            break;
        case ResLaunchType::Fitst:
            fs::create_directories(Env::ResDynamicPath::dataPath());
            fs::create_directories(Env::ResDynamicPath::tmpPath());
            break;
        case ResLaunchType::Normal:
            break;
    }
}

// Each early return ends the update. A list that cannot be had ends in Res_Complete, so the start
// goes on with what is installed, while a pack that fails leaves the state at Res_DownLoad.
Routine _ValidAppVersionInfo() {
    auto& self = State();
    SetState(ResUpdateState::Res_CheckVersion);
    std::vector<ResListInfo> list;
    {
        auto request = WebRequest::Get(self._httpsUrl + "res_list.json", {.timeoutSeconds = LIST_TIMEOUT_SECONDS});
        co_await request;
        const WebResponse& response = request->response();
        std::string error = response.error;
        if (response.succeeded()) {
            try {
                list = ResListInfo::ParseList(Unscramble(response.body));
            } catch (const Error& failure) {
                error = failure.what();
            }
        }
        // Both tests are needed: a list that arrived but could not be parsed has only the error
        // text, and a failed response may come without one.
        if (!error.empty() || !response.succeeded()) {
            Logcat::Err("GetResList Error-->StatusCode：{0}， Message：{1}", response.statusCode, error);
            SetState(ResUpdateState::Res_Complete);
            co_return;
        }
    }
    const bool isDebug = IsDebug();
    // With package version 120 and code 5 in use, an entry of 120 with code 6 is due, one of 120
    // with code 5 is not, and one of 121 is due whatever its code.
    const auto isDue = [&](const ResListInfo& info) {
        if (info.IsDebug() && !isDebug) return false;
        return info.version > self._versionInfo.version ||
               (info.version == self._versionInfo.version && info.resCode > self._resCode);
    };
    // The whole list is searched before anything is queued, so a forced version at its end still
    // stops every download.
    for (const ResListInfo& info : list) {
        if (isDue(info) && info.IsForceVersion()) {
            SetState(ResUpdateState::Res_ForceUpdate);
            co_return;
        }
    }
    SetState(ResUpdateState::Res_CheckResCode);
    self._waitingUpdateQueue.clear();
    int64_t total = 0;
    for (const ResListInfo& info : list) {
        if (!isDue(info) || info.IsForceVersion()) continue;
        self._waitingUpdateQueue.push_back(info);
        total += info.fileSize;
    }
    if (self._waitingUpdateQueue.empty()) {
        Logcat::Info<ResMonitor>("No files need to be updated...");
        SetState(ResUpdateState::Res_Complete);
        co_return;
    }
    if (const auto confirm = self._onUpdateConfirmDialog) {
        // Must come before confirm(): a handler may call ResumeUpdateRes at once, and setting the
        // state afterwards would undo that and leave the loop waiting.
        SetState(ResUpdateState::Res_WaitConfirm);
        confirm(total);
        // Looks once a second, with no time limit, until something moves the state on.
        do {
            co_await RoutineUtility::oneSecondWait;
        } while (self._resUpdateState == ResUpdateState::Res_WaitConfirm);
    }
    // After a confirmation the state is already this one and the handler is not called again;
    // without a dialog this is the change it hears.
    SetState(ResUpdateState::Res_DownLoad);
    while (!self._waitingUpdateQueue.empty()) {
        // A copy, since pop_front destroys the entry and it is still needed after the waits below.
        const ResListInfo info = self._waitingUpdateQueue.front();
        self._waitingUpdateQueue.pop_front();
        Logcat::Dbg("Begin download：{0}", info.resName);
        // Two slashes: the base address ends in one.
        auto request = WebRequest::Get(self._httpsUrl + "/" + info.resName, {.stallSeconds = PACK_STALL_SECONDS});
        co_await request;
        const WebResponse& response = request->response();
        if (!response.succeeded()) {
            Logcat::Err<ResMonitor>("Download {0} failed: StatusCode：{1}， Message：{2}", info.resName,
                                    response.statusCode, response.error);
            // Later packs must not go in over a gap. If 7 of 6, 7 and 8 fails, the code stays 6
            // and the next start finds 7 and 8 due; with 8 installed, 7 would never be due again.
            self._waitingUpdateQueue.clear();
            co_return;
        }
        Logcat::Dbg("Dowload complete：{0}", info.resName);
        ResPackInstaller installer = Installer();
        try {
            installer.Stage(request->TakeBody(), info);
            installer.MoveIntoPlace();
        } catch (const ResPackError& failure) {
            // The update ends as a failed download does; the packs before it stay.
            Logcat::Err<ResMonitor>("UnCompress error：{0}", failure.what());
            self._waitingUpdateQueue.clear();
            co_return;
        }
        // Saved only once the files are in place, and before Finish removes the marker, so that a
        // kill in between is made good by _InitResEnv.
        _SetNewResCode(info.resCode, false);
        installer.Finish();
    }
    SetState(ResUpdateState::Res_Complete);
}

}  // namespace

Routine ResMonitor::InitEnv() {
    co_await Instance()->CheckAssetEnv();
}

Routine ResMonitor::CheckAssetEnv() {
    // Outside the try block, so a bad version tag reaches the caller, while a failure of the
    // update itself is only logged.
    _InitResEnv();
    co_await nullptr;
    _CheckNewAppLaunch();
    try {
        co_await _ValidAppVersionInfo();
    } catch (const std::exception& failure) {
        Logcat::Err<ResMonitor>("The resource update failed: {0}", failure.what());
    }
    _GetDepManifestInternal();
}

// The handler is not told the current state, so it must be set before InitEnv to hear the first
// change.
void ResMonitor::OnResStateChanged(std::function<void(ResUpdateState)> handler) {
    State()._OnStateChangedHandler = std::move(handler);
}

void ResMonitor::OnShowUpdateConfirmDialog(std::function<void(int64_t)> handler) {
    State()._onUpdateConfirmDialog = std::move(handler);
}

// Setting the state is what ends the waiting loop; the state handler runs inside this call.
void ResMonitor::ResumeUpdateRes() {
    SetState(ResUpdateState::Res_DownLoad);
}

ResUpdateState ResMonitor::resUpdateState() {
    return State()._resUpdateState;
}

// Zero until _InitResEnv has run, then raised as packs are installed.
int ResMonitor::resCode() {
    return State()._resCode;
}

// The version from the package's own tag; installing packs does not change it.
int ResMonitor::gameVersion() {
    return State()._versionInfo.version;
}

}  // namespace stage
