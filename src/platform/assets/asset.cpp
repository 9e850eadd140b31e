#include "platform/assets/asset.h"

#include "platform/util/format.h"
#include "platform/util/immortal.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

StringMap<AssetKinds::Loader>& Loaders() {
    return Immortal<StringMap<AssetKinds::Loader>>();
}

}  // namespace

void AssetKinds::Register(std::string kind, Loader loader) {
    Loaders().insert_or_assign(std::move(kind), std::move(loader));
}

bool AssetKinds::IsKnown(std::string_view kind) {
    return FindValue(Loaders(), kind) != nullptr;
}

AssetPtr AssetKinds::Load(const AssetSource& source) {
    const auto* loader = FindValue(Loaders(), source.kind);
    if (!loader)
        throw AssetError(Format("{0}: no asset is made from files of kind \"{1}\"", source.place, source.kind));
    AssetPtr asset;
    try {
        asset = (*loader)(source);
    } catch (const AssetError& failure) {
        // A loader that names the place itself is passed on as it is.
        if (std::string_view(failure.what()).starts_with(source.place)) throw;
        throw AssetError(Format("{0}: {1}", source.place, failure.what()));
    } catch (const std::exception& failure) {
        throw AssetError(Format("{0}: {1}", source.place, failure.what()));
    }
    if (!asset) throw AssetError(Format("{0}: the file gave no asset", source.place));
    asset->SetName(source.name);
    return asset;
}

std::pair<std::string, std::string> AssetKinds::NameAndKind(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.find('.');
    if (dot == std::string_view::npos) return {std::string(base), ""};
    std::string_view extensions = base.substr(dot + 1);
    std::string_view kind = extensions;
    if (const auto last = extensions.find_last_of('.'); last != std::string_view::npos) {
        // "template.json": the kind is the one before the JSON; other double extensions keep the last.
        kind = extensions.substr(last + 1) == "json" ? extensions.substr(0, last) : extensions.substr(last + 1);
        if (const auto inner = kind.find_last_of('.'); inner != std::string_view::npos) kind = kind.substr(inner + 1);
    }
    return {std::string(base.substr(0, dot)), std::string(kind)};
}

}  // namespace stage
