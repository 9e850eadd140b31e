/*
 * Reads whole files as bytes from a disk path, the built-in resources or a location, and
 * unscrambles them when the request asks. Each Execute works out its path while the request is
 * still set, then fills _content; a failed read is logged and leaves no new content, and the error
 * does not reach the caller.
 */
#include "core/res/text_operation.h"

#include "core/log/logcat.h"
#include "core/res/res_deps_locater.h"
#include "core/text/string_utility.h"
#include "platform/assets/package.h"
#include "platform/assets/text_asset.h"
#include "platform/util/file.h"

namespace stage {
namespace {

template <class Owner>
void LogReadFailure(const std::exception& failure, const std::string& path) {
    Logcat::Err<Owner>("Message:{0},StackTrace : {1} ", failure.what(), ExceptionTrace(failure));
    Logcat::Err<Owner>("Couldn't Read the path:{0}", path);
}

}  // namespace

void TextOperation::Release() {
    _content.reset();
    LoadOperation::Release();
}

std::string TextOperation::GetTextPath() const {
    return ResDepsLocater::GetTextAssetsPath(RunTimeFullPath());
}

bool TextOperationByte::Execute() {
    LoadOperation::Execute();
    const std::string path = GetTextPath();
    try {
        // The whole file or an error: a read that fails part-way gives no bytes.
        _content = DecryptData(ReadFile(path));
    } catch (const Error& failure) {
        LogReadFailure<TextOperationByte>(failure, path);
    }
    return true;
}

std::string ResourcesTextOperationByte::GetTextPath() const {
    std::string name = RunTimeAstName();
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // Cuts the extension only when the last dot follows the last slash: "list.json" becomes
    // "list", while "v1.2/list" is kept whole because its dot belongs to a folder.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        name = StringUtility::RemoveEvery(name, name.substr(dot));
    }
    const std::string& path = RunTimeAstPath();
    return path.empty() ? name : path + "/" + name;
}

bool ResourcesTextOperationByte::Execute() {
    LoadOperation::Execute();
    const std::string path = GetTextPath();
    try {
        // An unmounted package is treated like a missing asset: both give null and share the error
        // path below.
        const auto text = Package::isMounted() ? Resources::Load<TextAsset>(path) : nullptr;
        if (!text) throw Error(Format("no built-in text asset \"{0}\"", path));
        _content = DecryptData(text->bytes());
    } catch (const Error& failure) {
        LogReadFailure<ResourcesTextOperationByte>(failure, path);
    }
    return true;
}

bool WByteOperation::Execute() {
    LoadOperation::Execute();
    const std::string path = GetTextPath();
    try {
        _content = DecryptData(ReadLocation(path));
        return true;
    } catch (const Error& failure) {
        Logcat::Err<WByteOperation>(failure.what());
        // False makes ExecuteLoadOp add its warning; the other two readers return true even after
        // a failed read.
        return false;
    }
}

}  // namespace stage
