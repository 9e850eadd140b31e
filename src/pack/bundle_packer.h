#pragma once

#include "pack/atlas_packer.h"
#include "pack/content.h"

namespace stage::pack {

/// Packs each folder below bundles/ that holds files into one bundle file, "assets/<key>", and records its assets in
/// the index. A key that is also a folder of another bundle is refused. The bytes of `made` files come from there
/// instead of the content folder; being made right, they are not checked again.
void PackBundles(const std::filesystem::path& content, const std::vector<std::string>& files, ContentIndex& index,
                 Entries& entries, ContentErrors& errors, const MadeFiles& made = {});

/// The bundles that each bundle refers to, from the references inside its JSON assets.
using References = std::map<std::string, std::set<std::string>>;

/// Checks every JSON asset: its syntax, its references ({"bundle": ..., "asset": ...} objects) and, for kinds with a
/// loader, the loader's own checks. Returns the references between bundles.
References CheckJsonAssets(const ContentIndex& index, ContentErrors& errors);

/// The text of "abd.json": each bundle's key with every bundle that it needs, in the order to open them (what a
/// bundle needs comes before it).
std::string DependencyTable(const ContentIndex& index, const References& references);

}  // namespace stage::pack
