// The start-up resource updater: version check, resource list, and the download and install of packs.
#include <deque>
#include <filesystem>

#include "core/log/logcat.h"
#include "core/res/res_mgr.h"
#include "core/update/res_monitor.h"
#include "core/update/res_pack_installer.h"
#include "core/util/env.h"
#include "core/util/routine_utility.h"
#include "platform/crypto/signature.h"
#include "platform/engine/project_settings.h"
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

void SetState(ResUpdateState state) {
    auto& self = State();
    if (self._resUpdateState == state) return;
    self._resUpdateState = state;
    if (const auto handler = self._OnStateChangedHandler) handler(state);
}

bool IsDebug() {
    const Env* env = Env::Instance();
    return env && env->isDebug();
}

SaveStore& Store() {
    return SaveStore::Default();
}

// Writes the values in one write. A store that cannot be written (a full disk) is logged, and the update goes on
// with what it knows: the next start classifies again.
void Remember(const TypedValues& values) {
    try {
        Store().SaveAll(values);
    } catch (const StoreError& failure) {
        Logcat::Err<ResMonitor>("the update's state is not saved: {0}", failure.what());
    }
}

// Takes `code` as the resource code when it is newer or the launch is a cover one; otherwise logs the refusal.
bool TakeResCode(int code, bool isCover) {
    auto& self = State();
    if (isCover || self._resCode < code) {
        self._resCode = code;
        return true;
    }
    Logcat::Err<ResMgr>("Res code is Error：{0}, {1}", code, self._resCode);
    return false;
}

// The three application keys and, on a first launch with a packaged code above 0 or on a cover launch, the code:
// one write, so that a kill leaves the old classification or the new, never a mix.
void _UpdateResVersionInfo(const ResVersionInfo& info, bool isCover) {
    TypedValues values{
        {"app_build_time", info.buildTime}, {"app_version", info.version}, {"app_res_code", info.resVersion}};
    if (TakeResCode(info.resVersion, isCover)) values.insert_or_assign("res_code", info.resVersion);
    Remember(values);
}

void _SetNewResCode(int code, bool isCover) {
    if (TakeResCode(code, isCover)) Remember({{"res_code", code}});
}

ResPackInstaller Installer() {
    return ResPackInstaller(Env::ResDynamicPath::dataPath());
}

// The downloaded resources are dropped: the start goes on with the packaged ones, and their packs are due again.
void ResetDownloads(std::string_view why) {
    auto& self = State();
    Logcat::Err<ResMonitor>("{0}; the download folder is emptied and its packs are fetched again", why);
    Installer().Reset();
    _SetNewResCode(self._versionInfo.resVersion, true);
}

// A pack staged whole before an interruption is finished; a partial one is thrown away. Then the download folder is
// trusted only as it was installed.
void ResumeInstall() {
    auto& self = State();
    ResPackInstaller installer = Installer();
    if (const auto pending = installer.Pending()) {
        try {
            installer.MoveIntoPlace();
            installer.Record(std::max(self._resCode, pending->resCode));
        } catch (const std::exception& failure) {
            installer.Discard();
            ResetDownloads(Format("the interrupted install of res code {0} cannot be finished: {1}", pending->resCode,
                                  failure.what()));
            return;
        }
        // Already recorded when the interruption came after the code was saved.
        if (pending->resCode > self._resCode) _SetNewResCode(pending->resCode, false);
        installer.Finish();
    } else {
        installer.Discard();
    }
    if (const auto damage = installer.CheckWhole(self._resCode, self._versionInfo.resVersion)) {
        ResetDownloads(Format("the download folder is not whole: {0}", *damage));
    }
}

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
    const int buildTime = Store().LoadInt("app_build_time", -1);
    const int version = Store().LoadInt("app_version", -1);
    const int appResCode = Store().LoadInt("app_res_code", -1);
    if (buildTime == -1) {
        self._launchType = ResLaunchType::Fitst;
    } else if (buildTime == tag.buildTime && version == tag.version && appResCode == tag.resVersion) {
        self._launchType = ResLaunchType::Normal;
        self._resCode = Store().LoadInt("res_code", appResCode);
    } else {
        self._launchType = ResLaunchType::Cover;
    }
    if (self._launchType == ResLaunchType::Normal) {
        ResumeInstall();
    } else {
        // Emptied before the keys say that this package is in place, so that a kill leaves a start that empties it
        // again. On a first launch nothing stored tells what a folder left there holds (a lost store, say).
        Installer().Reset();
        _UpdateResVersionInfo(tag, self._launchType == ResLaunchType::Cover);
    }
    self._httpsUrl = Format("{0}/StageAssets/{1}/Android/{2}/{3}/", tag.httpsAddress, tag.packageName, tag.resDir,
                            IsDebug() ? "Debug" : "Release");
    Logcat::Info("launchType:{0}, version:{1}, resCode:{2}, isDebug ={3}, https = {4}", self._launchType, tag.version,
                 self._resCode, IsDebug(), self._httpsUrl);
}

// The folders were emptied with the classification; a folder that cannot be made shows at the first write into it.
void _CheckNewAppLaunch() {
    std::error_code ignored;
    switch (State()._launchType) {
        case ResLaunchType::Cover:
            fs::create_directories(Env::ResDynamicPath::dataPath(), ignored);
            break;
        case ResLaunchType::Fitst:
            fs::create_directories(Env::ResDynamicPath::dataPath(), ignored);
            fs::create_directories(Env::ResDynamicPath::tmpPath(), ignored);
            break;
        case ResLaunchType::Normal:
            break;
    }
}

// The signature file's bytes, or nothing when it cannot be fetched.
Routine FetchSignatures(std::string url, std::optional<std::string>& signatures, std::string& error) {
    auto request = WebRequest::Get(url, {.timeoutSeconds = LIST_TIMEOUT_SECONDS});
    co_await request;
    const WebResponse& response = request->response();
    if (response.succeeded()) {
        signatures = request->TakeBody();
    } else {
        error = Format("StatusCode：{0}， Message：{1}", response.statusCode, response.error);
    }
}

Routine _ValidAppVersionInfo() {
    auto& self = State();
    SetState(ResUpdateState::Res_CheckVersion);
    const std::string& publicKey = ProjectSettings::updateKey();
    if (publicKey.empty()) {
        // Nothing downloaded could be told from what anybody on the way serves.
        Logcat::Warn<ResMonitor>("the package has no updateKey in its project.json: no update is installed");
        SetState(ResUpdateState::Res_Complete);
        co_return;
    }
    std::vector<ResListInfo> list;
    std::string listDigest;
    {
        auto request = WebRequest::Get(self._httpsUrl + "res_list.json", {.timeoutSeconds = LIST_TIMEOUT_SECONDS});
        co_await request;
        const WebResponse& response = request->response();
        if (!response.succeeded()) {
            Logcat::Err("GetResList Error-->StatusCode：{0}， Message：{1}", response.statusCode, response.error);
            SetState(ResUpdateState::Res_Complete);
            co_return;
        }
        const Bytes bytes = request->TakeBody();
        std::optional<std::string> signatures;
        std::string error;
        co_await FetchSignatures(self._httpsUrl + std::string(RES_LIST_SIGNATURE), signatures, error);
        // No entry counts before the list is known to be the team's.
        if (!signatures) {
            error = Format("its signature {0} cannot be fetched: {1}", RES_LIST_SIGNATURE, error);
        } else if (!VerifyResList(bytes, *signatures, publicKey)) {
            error = Format("it is not signed by the package's updateKey ({0})", RES_LIST_SIGNATURE);
        } else {
            try {
                list = ResListInfo::ParseList(Unscramble(bytes));
                listDigest = Sha256Hex(bytes);
            } catch (const Error& failure) {
                error = failure.what();
            }
        }
        if (!error.empty()) {
            Logcat::Err<ResMonitor>("res_list.json is refused: {0}", error);
            SetState(ResUpdateState::Res_Complete);
            co_return;
        }
    }
    const bool isDebug = IsDebug();
    const auto isDue = [&](const ResListInfo& info) {
        if (info.IsDebug() && !isDebug) return false;
        return info.version > self._versionInfo.version ||
               (info.version == self._versionInfo.version && info.resCode > self._resCode);
    };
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
        SetState(ResUpdateState::Res_WaitConfirm);
        confirm(total);
        do {
            co_await RoutineUtility::oneSecondWait;
        } while (self._resUpdateState == ResUpdateState::Res_WaitConfirm);
    }
    SetState(ResUpdateState::Res_DownLoad);
    while (!self._waitingUpdateQueue.empty()) {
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
            self._waitingUpdateQueue.clear();
            co_return;
        }
        Logcat::Dbg("Dowload complete：{0}", info.resName);
        Bytes pack = request->TakeBody();
        if (const std::string digest = Sha256Hex(pack); digest != info.sha256) {
            // Not the pack that the list signs: refused as a failed download is, before it is opened.
            Logcat::Err<ResMonitor>("Download {0} refused: its SHA-256 is {1}, the signed list says \"{2}\"",
                                    info.resName, digest, info.sha256);
            self._waitingUpdateQueue.clear();
            co_return;
        }
        ResPackInstaller installer = Installer();
        try {
            installer.Stage(std::move(pack), info, listDigest);
        } catch (const ResPackError& failure) {
            // The update ends as a failed download does; the packs before it stay.
            Logcat::Err<ResMonitor>("UnCompress error：{0}", failure.what());
            self._waitingUpdateQueue.clear();
            co_return;
        }
        try {
            installer.MoveIntoPlace();
            installer.Record(std::max(self._resCode, info.resCode));
        } catch (const ResPackError& failure) {
            installer.Discard();
            self._waitingUpdateQueue.clear();
            ResetDownloads(Format("UnCompress error：{0}", failure.what()));
            co_return;
        }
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

void ResMonitor::OnResStateChanged(std::function<void(ResUpdateState)> handler) {
    State()._OnStateChangedHandler = std::move(handler);
}

void ResMonitor::OnShowUpdateConfirmDialog(std::function<void(int64_t)> handler) {
    State()._onUpdateConfirmDialog = std::move(handler);
}

void ResMonitor::ResumeUpdateRes() {
    SetState(ResUpdateState::Res_DownLoad);
}

ResUpdateState ResMonitor::resUpdateState() {
    return State()._resUpdateState;
}

int ResMonitor::resCode() {
    return State()._resCode;
}

int ResMonitor::gameVersion() {
    return State()._versionInfo.version;
}

}  // namespace stage
