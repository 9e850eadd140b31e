#include "core/update/res_update_state.h"

#include "platform/util/format.h"
#include "platform/util/json.h"

namespace stage {
namespace {

template <class T>
void Read(const Json& object, std::string_view name, T& field) {
    const Json* member = object.Find(name);
    if (!member || member->IsNull()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        field = member->AsString();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        field = member->AsInt64();
    } else {
        field = member->AsInt();
    }
}

}  // namespace

ResVersionInfo ResVersionInfo::Parse(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) json.ThrowExpected("an object");
    ResVersionInfo info;
    Read(json, "version", info.version);
    Read(json, "resVersion", info.resVersion);
    Read(json, "httpsAddress", info.httpsAddress);
    Read(json, "resDir", info.resDir);
    Read(json, "packageName", info.packageName);
    Read(json, "versionFlag", info.versionFlag);
    Read(json, "buildTime", info.buildTime);
    return info;
}

std::vector<ResListInfo> ResListInfo::ParseList(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsArray()) json.ThrowExpected("an array of packs");
    std::vector<ResListInfo> list;
    for (const Json& entry : json.AsArray()) {
        if (!entry.IsObject()) entry.ThrowExpected("a pack");
        ResListInfo& info = list.emplace_back();
        Read(entry, "version", info.version);
        Read(entry, "resCode", info.resCode);
        Read(entry, "resName", info.resName);
        Read(entry, "resFlag", info.resFlag);
        Read(entry, "fileSize", info.fileSize);
    }
    return list;
}

std::string ResListInfo::ToString() const {
    return Format("version:{0}, resVersion:{1}, isDebug:{2}, isForce:{3}", version, resCode, IsDebug(),
                  IsForceVersion());
}

std::string GetVersionDesc(int version) {
    return Format("{0}.{1}.{2}", version / 100, version / 10 - (version / 100) * 10, version % 10);
}

std::string GetPackPassword(const ResListInfo& info) {
    return GetVersionDesc(info.version) + "." + std::to_string(info.resCode);
}

}  // namespace stage
