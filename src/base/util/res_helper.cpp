/*
 * Derives the location of a binary text asset from its path and name, then loads it or tells
 * whether it exists. TextAssetPath is the one place where that location is built, so loading and
 * checking agree on it.
 */
#include "base/util/res_helper.h"

#include "core/res/res_deps_locater.h"
#include "core/res/res_mgr.h"
#include "core/text/string_utility.h"
#include "core/util/env.h"
#include "platform/assets/package.h"
#include "platform/util/format.h"

namespace stage {

std::string ResHelper::TextAssetPath(std::string_view astPath, std::string_view astName) {
    // The hash covers path and name joined by a slash, "a/b" for "a" and "b", or the name alone
    // when the path is empty; a different spelling gives another file.
    const std::string logical = astPath.empty() ? std::string(astName) : Format("{0}/{1}", astPath, astName);
    const Env* env = Env::Instance();
    return Format("{0}/{1}.bytes", env ? env->TextFileRTRD : std::string("BinFile"),
                  StringUtility::CalculateStringMD5(logical));
}

std::shared_ptr<TextOperation> ResHelper::LoadTextBytes(std::string_view astPath, std::string_view astName,
                                                        std::string_view suffix) {
    (void)suffix;
    return ResMgr::LoadTextBytes("", TextAssetPath(astPath, astName), true);
}

bool ResHelper::HasTextBytes(std::string_view astPath, std::string_view astName) {
    // The place that the load would read, as a text operation finds it.
    ResLoadParam param;
    param.Init("", TextAssetPath(astPath, astName), true);
    return LocationExists(ResDepsLocater::GetTextAssetsPath(param.runTimeFullPath()));
}

std::shared_ptr<TextOperation> ResHelper::LoadTextBytesBySuffix(std::string_view astPath, std::string_view astName,
                                                                std::string_view suffix) {
    // The suffix leaves the name before hashing, because LoadTextBytes ignores its own suffix
    // argument.
    return LoadTextBytes(astPath, StringUtility::RemoveEvery(astName, suffix));
}

}  // namespace stage
