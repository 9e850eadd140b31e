/*
 * Reads the version tag and the pack list from JSON, checks the list's signatures and derives a
 * pack's password. Both parsers go through ReadObject, which walks a table of JSON names and
 * member pointers and lets Read convert each value by the member's type.
 */
#include "core/update/res_update_state.h"

#include <tuple>

#include "platform/crypto/signature.h"
#include "platform/util/format.h"
#include "platform/util/json.h"

namespace stage {
namespace {

// An absent or null member leaves the field as it was. Any type other than string and int64_t is
// read as an int, so a field of a new type needs its own branch.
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

// The members of each file, by name.
constexpr auto VERSION_FIELDS = std::tuple{
    std::pair{"version", &ResVersionInfo::version},           std::pair{"resVersion", &ResVersionInfo::resVersion},
    std::pair{"httpsAddress", &ResVersionInfo::httpsAddress}, std::pair{"resDir", &ResVersionInfo::resDir},
    std::pair{"packageName", &ResVersionInfo::packageName},   std::pair{"versionFlag", &ResVersionInfo::versionFlag},
    std::pair{"buildTime", &ResVersionInfo::buildTime}};
// A member is read only if it is listed here.
constexpr auto LIST_FIELDS =
    std::tuple{std::pair{"version", &ResListInfo::version},   std::pair{"resCode", &ResListInfo::resCode},
               std::pair{"resName", &ResListInfo::resName},   std::pair{"resFlag", &ResListInfo::resFlag},
               std::pair{"fileSize", &ResListInfo::fileSize}, std::pair{"sha256", &ResListInfo::sha256}};

template <class T, class Fields>
T ReadObject(const Json& object, const Fields& fields) {
    T read;
    std::apply([&](const auto&... field) { (Read(object, field.first, read.*field.second), ...); }, fields);
    return read;
}

}  // namespace

ResVersionInfo ResVersionInfo::Parse(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) json.ThrowExpected("an object");
    return ReadObject<ResVersionInfo>(json, VERSION_FIELDS);
}

// One entry that is not an object rejects the whole list; an empty array gives an empty list.
std::vector<ResListInfo> ResListInfo::ParseList(std::string_view text) {
    const Json json = Json::Parse(text);
    if (!json.IsArray()) json.ThrowExpected("an array of packs");
    std::vector<ResListInfo> list;
    for (const Json& entry : json.AsArray()) {
        if (!entry.IsObject()) entry.ThrowExpected("a pack");
        list.push_back(ReadObject<ResListInfo>(entry, LIST_FIELDS));
    }
    return list;
}

std::string ResListInfo::ToString() const {
    return Format("version:{0}, resVersion:{1}, isDebug:{2}, isForce:{3}", version, resCode, IsDebug(),
                  IsForceVersion());
}

// One signature per line, and one that matches is enough; no lines at all means false.
bool VerifyResList(std::string_view list, std::string_view signatures, std::string_view publicKey) {
    while (!signatures.empty()) {
        // The last line may lack a newline; find then gives npos, which is cut to the length.
        const size_t end = std::min(signatures.find('\n'), signatures.size());
        std::string_view line = signatures.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (Verify(publicKey, list, line)) return true;
        signatures.remove_prefix(std::min(end + 1, signatures.size()));
    }
    return false;
}

std::string GetVersionDesc(int version) {
    // 123 gives 1, 12 - 10 = 2 and 3, so "1.2.3"; 1234 gives "12.3.4".
    return Format("{0}.{1}.{2}", version / 100, version / 10 - (version / 100) * 10, version % 10);
}

std::string GetPackPassword(const ResListInfo& info) {
    return GetVersionDesc(info.version) + "." + std::to_string(info.resCode);
}

}  // namespace stage
