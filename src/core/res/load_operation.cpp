/*
 * Carries one load request from execution, through an optional engine wait, to its finish and
 * release. The manager sets the request first, runs Execute and calls Finish if the operation is
 * done; after an engine load, _OnAsyncOpCompleted does that instead. Finish drops the request but
 * keeps a result that has no callback to go to, while Release drops the result and leaves the
 * request, so a load released during its wait can still find its bundle.
 */
#include "core/res/load_operation.h"

#include "core/res/res_mgr.h"
#include "core/util/file_utility.h"
#include "platform/engine/async_operation.h"
#include "platform/util/format.h"

namespace stage {
namespace {

const std::string NONE;

}  // namespace

void ResLoadParam::Init(std::string_view astPath, std::string_view astName, bool isCfgAsset) {
    _astPath = astPath;
    _astName = astName;
    _isCfgAsset = isCfgAsset;
    _runTimeFullPath.clear();
    ResMgr::GetRunTimeRes(_astPath, _astName, _runTimePath, _runTimeName);
}

const std::string& ResLoadParam::runTimeFullPath() const {
    if (!_isCfgAsset) return _runTimePath;
    if (_runTimeFullPath.empty()) _runTimeFullPath = FileUtility::CombinePath(_runTimePath, _runTimeName);
    return _runTimeFullPath;
}

std::string ResLoadParam::ToString() const {
    return Format("Asset:{0}/{1}", _astPath, _astName);
}

bool LoadOperation::Execute() {
    _isExecuted = true;
    return false;
}

void LoadOperation::Finish() {
    _resLoadParam.reset();
}

void LoadOperation::Release() {
    _isAsyncOp = false;
    _isExecuted = false;
    _isReleased = true;
}

const std::string& LoadOperation::RunTimeFullPath() const {
    return _resLoadParam ? _resLoadParam->runTimeFullPath() : NONE;
}

const std::string& LoadOperation::RunTimeAstPath() const {
    return _resLoadParam ? _resLoadParam->runTimePath() : NONE;
}

const std::string& LoadOperation::RunTimeAstName() const {
    return _resLoadParam ? _resLoadParam->runTimeName() : NONE;
}

void LoadOperation::SetResLoadParam(ResLoadParam param) {
    // Read before the move; the flag then outlives the request, which Finish drops.
    _isDecrypt = param.isDecrpty;
    _resLoadParam = std::move(param);
}

Bytes LoadOperation::DecryptData(Bytes data) const {
    if (_isDecrypt) FileUtility::SampleDecrypt(data);
    return data;
}

void LoadOperation::BeginAsyncOp(std::shared_ptr<AsyncOperation> operation) {
    _isAsyncOp = true;
    AsyncOperation& awaited = *operation;
    // The operation keeps itself and the engine's load alive until the load has ended.
    awaited.OnDone(
        [self = shared_from_this(), operation = std::move(operation)] { self->_OnAsyncOpCompleted(*operation); });
}

// Notes the released flag before OnAsyncOpDone runs. A load released while it waited still gets
// that step, so its bundle's pending count is settled, but Finish is skipped and only the request
// is dropped.
void LoadOperation::_OnAsyncOpCompleted(AsyncOperation& operation) {
    const bool wasReleased = _isReleased;
    _isAsyncOp = false;
    OnAsyncOpDone(operation);
    if (wasReleased) {
        _resLoadParam.reset();
        return;
    }
    Finish();
}

// Assets.

void ResourceOperation::Finish() {
    const LoadAssetCallback callback = std::exchange(_callback, nullptr);
    if (callback) {
        // Copied because Release clears the member. Releasing before the call means that the
        // callback already sees a released operation.
        const AssetPtr asset = _target;
        LoadOperation::Finish();
        Release();
        callback(asset);
        return;
    }
    LoadOperation::Finish();
}

void ResourceOperation::Release() {
    _target.reset();
    _callback = nullptr;
    LoadOperation::Release();
}

}  // namespace stage
