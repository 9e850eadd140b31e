#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/asset.h"
#include "platform/scene/template_asset.h"
#include "platform/util/format.h"

namespace stage {

/// Loads `json` as the UI bundle's "<name>.template.json" through the real loader; `resolve` answers the references
/// (by default there are none to answer).
inline std::shared_ptr<TemplateAsset> LoadUiTemplate(
    const std::string& name, std::string_view json,
    std::function<AssetPtr(std::string_view bundle, std::string_view asset)> resolve = nullptr) {
    AssetSource source;
    source.name = name;
    source.kind = "template";
    source.place = "ui/" + name + ".template.json";
    source.bytes.assign(json.begin(), json.end());
    source.resolve = resolve ? std::move(resolve) : [](std::string_view bundle, std::string_view asset) -> AssetPtr {
        throw AssetError(Format("no asset \"{0}\" in bundle \"{1}\"", asset, bundle));
    };
    return AssetCast<TemplateAsset>(AssetKinds::Load(source));
}

}  // namespace stage
