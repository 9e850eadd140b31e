/*
 * Warns about large table files and records table sizes in bytes in one shared map, keyed by table
 * id.
 */
#include "config/new_conf_mgr_base.h"

#include "platform/util/console.h"
#include "platform/util/string_map.h"

namespace stage {
namespace {

constexpr int sizeWarningBytes = 2 * 1024 * 1024;

std::unordered_map<int, int>& sizes() {
    return Immortal<std::unordered_map<int, int>>();
}

}  // namespace

void NewConfWeightUnloader::CheckSize(std::string_view cfgPath, int size) {
    // Exactly 2097152 bytes still passes silently.
    if (size > sizeWarningBytes) Console::Err(std::string(cfgPath) + ": 当前配置内存大于2M，建议优化配置");
}

void NewConfWeightUnloader::UpdateConfSizeFactor(int cfgId, int size) {
    sizes().try_emplace(cfgId, size);
}

int NewConfWeightUnloader::ConfSize(int cfgId) {
    const int* size = FindValue(sizes(), cfgId);
    // 0 means either an id never recorded or a table whose file was missing or empty.
    return size ? *size : 0;
}

}  // namespace stage
