/*
 * Decides once per relative path whether the downloaded or the packaged copy is used, and keeps
 * the answer in a map that both public methods read, so path and origin agree.
 */
#include "core/res/res_deps_locater.h"

#include <filesystem>

#include "core/util/env.h"
#include "core/util/file_utility.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

struct Located {
    std::string path;
    bool isDynamic = false;
};

const Located& Locate(std::string_view relativePath) {
    auto& located = Immortal<StringMap<Located>>();
    if (const auto* known = FindValue(located, relativePath)) return *known;
    Located choice;
    choice.path = FileUtility::CombinePath(Env::ResDynamicPath::dataPath(), relativePath);
    std::error_code error;
    // The error_code form returns false instead of throwing, so a path that cannot be examined
    // counts as not downloaded. The streaming path is then used without checking that it exists.
    choice.isDynamic = std::filesystem::is_regular_file(choice.path, error);
    if (!choice.isDynamic) choice.path = FileUtility::CombinePath(Env::ResDynamicPath::streamPath(), relativePath);
    return located.emplace(std::string(relativePath), std::move(choice)).first->second;
}

}  // namespace

const std::string& ResDepsLocater::GetAssetPath(std::string_view relativePath) {
    return Locate(relativePath).path;
}

bool ResDepsLocater::IsDynamicAsset(std::string_view relativePath) {
    return Locate(relativePath).isDynamic;
}

}  // namespace stage
