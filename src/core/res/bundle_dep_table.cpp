/*
 * Answers which bundles a bundle depends on, from a table read out of abd.json. Load fetches the
 * text and hands it to Build, which fills a local manifest and installs it whole; Find then
 * returns pointers into that shared manifest.
 */
#include "core/res/bundle_dep_table.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/log/logcat.h"
#include "core/res/res_mgr.h"
#include "platform/util/immortal.h"
#include "platform/util/json.h"

namespace stage {
namespace {

struct DepManifest {
    /// One copy of each distinct key; its nodes never move, so views into them last.
    std::unordered_set<std::string> interned;
    std::unordered_map<std::string_view, std::vector<std::string_view>> table;
};

// The optional tells "not built yet" from "built but empty".
std::optional<DepManifest>& Manifest() {
    return Immortal<std::optional<DepManifest>>();
}

}  // namespace

const std::vector<std::string_view>* BundleDepTable::Find(std::string_view bundleName) {
    const auto& manifest = Manifest();
    if (!manifest) return nullptr;
    const auto found = manifest->table.find(bundleName);
    // Null means an unknown key; a known key without dependencies gives an empty list.
    return found == manifest->table.end() ? nullptr : &found->second;
}

bool BundleDepTable::isBuilt() {
    return Manifest().has_value();
}

void BundleDepTable::Build(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) json.ThrowExpected("an object of bundle keys");
    DepManifest manifest;
    manifest.table.reserve(json.AsObject().size());
    const auto intern = [&](const std::string& key) { return std::string_view(*manifest.interned.insert(key).first); };
    for (const auto& [key, dependencies] : json.AsObject()) {
        std::vector<std::string_view> keys;
        for (const Json& dependency : dependencies.AsArray()) keys.push_back(intern(dependency.AsString()));
        manifest.table.insert_or_assign(intern(key), std::move(keys));
    }
    // Moving the set hands over its nodes, so the table's views stay valid. A rebuild ends the
    // life of pointers and views got from Find earlier.
    Manifest() = std::move(manifest);
}

void BundleDepTable::Load() {
    if (Manifest()) return;
    std::optional<std::string> text;
    ResMgr::LoadTextBytes("", "abd.json", true)->GetText(text);
    try {
        if (text) {
            Build(*text);
            return;
        }
    } catch (const Error& failure) {
        Logcat::Err("[ResMonitor] abd.json: {0}", failure.what());
    }
    if (!text) Logcat::Err("[ResMonitor] abd.json is missing: no bundle has dependencies");
    // Reached when the text is missing or Build threw before installing anything. The empty table
    // counts as built, so a later Load returns at once without retrying.
    Manifest().emplace();
}

}  // namespace stage
