#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/util/enum_names.h"
#include "platform/util/error.h"

namespace stage {

/// The states of the start-up resource updater; the launch screen keys its texts by their names.
enum class ResUpdateState {
    None = 0,
    Res_InitEnv = 1,
    Res_CheckVersion = 2,
    Res_CheckResCode = 3,
    Res_ForceUpdate = 4,
    Res_WaitConfirm = 5,
    Res_DownLoad = 6,
    Res_Complete = 7,
};
STAGE_ENUM_NAMES(ResUpdateState, None, Res_InitEnv, Res_CheckVersion, Res_CheckResCode, Res_ForceUpdate,
                 Res_WaitConfirm, Res_DownLoad, Res_Complete)

enum class ResLaunchType { Normal = 0, Fitst = 1, Cover = 2 };
STAGE_ENUM_NAMES(ResLaunchType, Normal, Fitst, Cover)

/// What cannot be updated at all: the packaged version tag is missing or unreadable.
class ResUpdateError : public Error {
public:
    using Error::Error;
};

/// "VersionTag.txt": the packaged application's version and where its resources are served.
struct ResVersionInfo {
    int version = 0;
    int resVersion = 0;
    std::string httpsAddress;
    std::string resDir;
    std::string packageName;
    int versionFlag = 0;
    int buildTime = 0;

    /// Throws JsonError for a text that is not such an object; absent members keep their defaults.
    static ResVersionInfo Parse(std::string_view text);
};

/// One pack of "res_list.json".
struct ResListInfo {
    int version = 0;
    int resCode = 0;
    std::string resName;
    int resFlag = 0;
    int64_t fileSize = 0;
    /// The pack's SHA-256, an added member that the signed list carries.
    std::string sha256;

    bool IsDebug() const { return (resFlag & 2) != 0; }
    bool IsForceVersion() const { return (resFlag & 4) != 0; }
    std::string ToString() const;

    /// Throws JsonError for a text that is not an array of such objects.
    static std::vector<ResListInfo> ParseList(std::string_view text);
};

/// The file beside "res_list.json" that signs it: one Base64 Ed25519 signature of the list's bytes, as served, per
/// line, so that a list can be signed by an old key and a new one while clients change keys.
constexpr std::string_view RES_LIST_SIGNATURE = "res_list.json.sig";
/// Whether one of the signatures signs `list` under `publicKey`.
bool VerifyResList(std::string_view list, std::string_view signatures, std::string_view publicKey);

/// "1.2.3" for 123: hundreds, tens and units, the hundreds unbounded (1203 gives "12.0.3").
std::string GetVersionDesc(int version);
/// The password of a pack's entries: its version text, a dot and its resource code.
std::string GetPackPassword(const ResListInfo& info);

}  // namespace stage
