#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/scene/object.h"

namespace stage {

class AsyncOperation;
class Scene;

/// One request: the asset path and name as the caller gave them, and as the relocation hook maps them.
struct ResLoadParam {
    bool isAsync = false;
    bool isDecrpty = false;
    bool _isCfgAsset = false;
    std::string _astPath, _astName;
    std::string _runTimePath, _runTimeName;

    /// Stores the request and relocates it through the resource manager's hook.
    void Init(std::string_view astPath, std::string_view astName, bool isCfgAsset);
    const std::string& runTimePath() const { return _runTimePath; }
    const std::string& runTimeName() const { return _runTimeName; }
    bool isCfgAsset() const { return _isCfgAsset; }
    /// A bundle request's key is its run-time path alone; a file request's is the run-time path and name joined.
    const std::string& runTimeFullPath() const;
    /// "Asset:<path>/<name>", the request before relocation.
    std::string ToString() const;

private:
    mutable std::string _runTimeFullPath;
};

/// One load that the resource manager started. Whoever holds one may keep it: once released (its result taken, its
/// callback run, or Release called) it answers no asset, is not done, and releasing it again does nothing. Main
/// thread only.
class LoadOperation : public std::enable_shared_from_this<LoadOperation> {
public:
    LoadOperation(const LoadOperation&) = delete;
    LoadOperation& operator=(const LoadOperation&) = delete;
    virtual ~LoadOperation() = default;

    virtual bool IsDone() const = 0;
    /// The main step. False makes the manager warn; the operation is finished only when it is done.
    virtual bool Execute();
    /// Lets go of the request; the callback kinds call their callback first and release themselves.
    virtual void Finish();
    /// Clears the result and the flags. Safe to call any number of times.
    virtual void Release();
    bool isReleased() const { return _isReleased; }
    bool isExecuted() const { return _isExecuted; }

    /// The loaded asset, or null when the load failed, the asset is of another kind, or the result was taken.
    virtual AssetPtr GetAsset() const { return nullptr; }
    /// Takes the result once: sets `asset` and releases the operation.
    template <class T>
    void GetAsset(std::shared_ptr<T>& asset) {
        asset = AssetCast<T>(GetAsset());
        Release();
    }

    /// Empty once the operation has finished.
    const std::string& RunTimeFullPath() const;
    const std::string& RunTimeAstPath() const;
    const std::string& RunTimeAstName() const;
    bool IsAsyncLoad() const { return _resLoadParam && _resLoadParam->isAsync; }
    void SetResLoadParam(ResLoadParam param);

    /// The bytes, unscrambled when the request asked for it.
    Bytes DecryptData(Bytes data) const;

protected:
    LoadOperation() = default;

    /// Waits for an engine load: the operation is not done until it ends, and stays alive until then.
    void BeginAsyncOp(std::shared_ptr<AsyncOperation> operation);
    /// Runs when the engine load has ended, whether or not the operation was released meanwhile.
    virtual void OnAsyncOpDone(AsyncOperation& operation) { (void)operation; }

    bool _isExecuted = false;
    bool _isAsyncOp = false;
    bool _isDecrypt = false;
    bool _isReleased = false;
    std::optional<ResLoadParam> _resLoadParam;

private:
    void _OnAsyncOpCompleted(AsyncOperation& operation);
};

using LoadOperationPtr = std::shared_ptr<LoadOperation>;
/// What a callback load calls with the asset, null when it could not be loaded.
using LoadAssetCallback = std::function<void(const AssetPtr&)>;

/// A load of one asset from its bundle, with or without a callback.
class ResourceOperation : public LoadOperation {
public:
    explicit ResourceOperation(LoadAssetCallback callback = nullptr) : _callback(std::move(callback)) {}

    using LoadOperation::GetAsset;
    bool IsDone() const override { return _isExecuted && !_isAsyncOp && !_isReleased; }
    bool Execute() override;
    void Finish() override;
    void Release() override;
    AssetPtr GetAsset() const override { return _target; }

protected:
    void OnAsyncOpDone(AsyncOperation& operation) override;

private:
    AssetPtr _target;
    LoadAssetCallback _callback;
};

enum class LoadSceneMode { Single, Additive };

/// A scene loaded from its bundle and put on stage. Its holder polls IsDone, then releases it.
class SceneOperation : public LoadOperation {
public:
    explicit SceneOperation(LoadSceneMode mode = LoadSceneMode::Single) : _loadMode(mode) {}

    bool IsDone() const override { return _isExecuted && !_isAsyncOp && !_isReleased; }
    bool Execute() override;
    /// The scene that the load put on stage; null before, when it failed, and once released.
    Scene* scene() const;

protected:
    void OnAsyncOpDone(AsyncOperation& operation) override;

private:
    LoadSceneMode _loadMode;
    Ref<Scene> _scene;
};

}  // namespace stage
