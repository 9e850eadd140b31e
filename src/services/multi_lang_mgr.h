#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/res/res_mgr.h"

namespace stage {

/// The client's language, decided once at the language step of start-up: the texts of text ids in it, its resource
/// suffix, and the per-language replacement of assets (the resource manager's relocation hook). Main thread only.
///
/// The language is the one stored under "gameLang" in the engine's preferences; with none stored, or a value that
/// is no language, it is English. A language without a text reader (Arabic) reads English texts.
class MultiLangMgr {
public:
    /// Once; later calls do nothing. Reads "Setting/Lang/cfg" and "Setting/Lang/res{suffix}mapping".
    static void Init();

    /// The stored language, read again on every call; usable before Init.
    static LangType GetCurLangType();
    /// Fixed by Init; English before.
    static LangType GetCurrentLang();
    static std::string GetCurrentLangSuffix();
    /// The key "suffix" of the language's section of the settings; empty when there is none.
    static std::string GetLangSuffix(LangType type);
    /// "Default", "Chinese", "English", "Arabic"; empty for another value.
    static std::string_view NameOf(LangType type);

    /// The text of the id in the current language; empty when the row does not exist (the table logs it); nothing
    /// before Init.
    static std::optional<std::string> GetTextId(std::string_view txtId);

    /// The relocation hook: an asset of a path that the mapping has a section for goes to the mapping's bundle path
    /// (extra value) and name (value) for its name, each kept when the mapping has no entry.
    static void GetRunTimeAsset(std::string_view assetPath, std::string_view assetName, std::string& bName,
                                std::string& rName);
    static std::string GetRuntimeResPath(std::string_view resPath, std::string_view resName);
    static std::string GetRuntimeResName(std::string_view resPath, std::string_view resName);
    /// Whether the mapping sends the asset to another bundle.
    static bool IsAssetExist(std::string_view resPath, std::string_view resName);

    /// The device's language, the engine's system-language code, read once.
    static int DevicesLanguage();
};

}  // namespace stage
